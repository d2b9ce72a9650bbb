// Starfall - weapons
// The ship's laser and the plasma shots of the raiders.

#include "defs.h"

var laser_speed = 40; // distance a bolt flies per tick
var laser_cooldown = 6; // ticks between two shots
var laser_heat; // ticks until the gun may fire again
var bolts_in_flight; // bolts alive at the moment, at most MAX_BOLTS
var laser_damage[3] = { 25, 20, 15 }; // damage of one bolt for each difficulty
var plasma_speed = 14; // distance a raider shot flies per tick
STRING* bolt_model_str = "bolt.mdl"; // model of one laser bolt
STRING* plasma_model_str = "plasma.mdl"; // model of one raider shot
BMAP* flash_bmp = "flash.png"; // muzzle flash at the ship's nose
SOUND* laser_snd = "laser.wav"; // played for every bolt

action laser_bolt() { // flies up until it hits a raider or leaves the arena
	var travelled = 0;
	my.flags |= PASSABLE;
	while (my.y > ARENA_TOP - 32) {
		my.y -= laser_speed * frame_time;
		travelled += laser_speed * frame_time;
		you = entity_touching(me, GROUP_RAIDERS);
		if (you) {
			you.health -= laser_damage[difficulty - 1];
			break;
		}
		wait(1);
	}
	bolts_in_flight -= 1;
	entity_remove(me);
}

function fire_laser() { // fires one bolt if the gun has cooled down
	VECTOR nose;
	if (laser_heat > 0 || bolts_in_flight >= MAX_BOLTS) { return; }
	vec_copy(nose, player_ent.x);
	nose.y -= 28;
	entity_spawn(bolt_model_str, nose, laser_bolt);
	draw_sprite(flash_bmp, nose.x - 8, nose.y - 8, 100);
	sound_play(laser_snd, sound_volume, (nose.x - 512) / 5);
	bolts_in_flight += 1;
	laser_heat = laser_cooldown;
}

function weapons_cool() { // lets the gun cool down, tick by tick
	while (1) {
		if (laser_heat > 0) { laser_heat -= frame_time; }
		wait(1);
	}
}

action plasma_shot() { // a raider's shot; falls towards the bottom of the arena
	my.flags |= PASSABLE | BRIGHT;
	while (my.y < ARENA_BOTTOM + 32) {
		my.y += plasma_speed * frame_time;
		my.roll += 20 * frame_time; // spin the glowing ball
		if (player_ent && vec_distance(my.x, player_ent.x) < 24) {
			player_hit(20);
			break;
		}
		wait(1);
	}
	entity_remove(me);
}

function raider_fire(raider) { // lets a raider shoot straight down
	VECTOR muzzle;
	vec_copy(muzzle, raider.x);
	muzzle.y += 20;
	entity_spawn(plasma_model_str, muzzle, plasma_shot);
}
