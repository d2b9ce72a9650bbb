// Starfall - raider patrols
// Raiders fly a loop of waypoints and shoot at the player now and then.
// When only a few are left they break formation and dive at the ship.

#include "patrol.h"

var raider_health = 40; // hit points of a fresh raider
var dive_speed = 12; // speed of a diving raider
STRING* raider_model_str = "raider.mdl"; // model of one raider

function waypoint_get(index, pos) { // copies point number index into pos
	if (wave_number >= arc_from_wave) {
		pos.x = arc_x[index];
		pos.y = arc_y[index];
	} else {
		pos.x = waypoint_x[index];
		pos.y = waypoint_y[index];
	}
	pos.z = 0;
}

function patrol_next_waypoint(index) { // number of the point after index, wrapping at the end
	index += 1;
	if (index >= waypoint_count) { index = 0; }
	return index;
}

function waypoints_show() { // draws a marker on every point while debugging
	var i;
	VECTOR pos;
	while (ai_debug) {
		for (i = 0; i < waypoint_count; i++) {
			waypoint_get(i, pos);
			draw_sprite(marker_bmp, pos.x - 8, pos.y - 8, 60);
		}
		str_printf(ai_debug_txt.line[1], "raiders: %d", raiders_alive);
		ai_debug_txt.flags |= SHOW;
		wait(1);
	}
	ai_debug_txt.flags &= ~SHOW;
}

function raider_destroyed(raider) { // scores a raider and shows the explosion
	score += RAIDER_POINTS * difficulty;
	raiders_alive -= 1;
	effect_sprite(explosion_bmp, raider.x, raider.y, 4);
	sound_play(explode_snd, sound_volume * 0.7, (raider.x - 512) / 5);
	entity_remove(raider);
}

action enemy_swarm() { // a raider that dives at the player
	VECTOR dir;
	while (my.health > 0 && player_ent) {
		vec_diff(dir, player_ent.x, my.x);
		vec_normalize(dir, dive_speed * frame_time);
		vec_add(my.x, dir);
		if (vec_distance(my.x, player_ent.x) < 32) {
			player_hit(40);
			my.health = 0; // a ram destroys the raider too
		}
		wait(1);
	}
	raider_destroyed(me);
}

action enemy_patrol() { // flies the waypoint loop and fires at the player
	var target = 0;
	VECTOR goal;
	VECTOR dir;
	my.group = GROUP_RAIDERS;
	my.health = raider_health;
	waypoint_get(target, goal);
	while (my.health > 0) {
		if (raiders_alive <= swarm_after) {
			entity_set_action(me, enemy_swarm);
			return;
		}
		vec_diff(dir, goal, my.x);
		if (vec_length(dir) < waypoint_radius) {
			target = patrol_next_waypoint(target);
			waypoint_get(target, goal);
		} else {
			vec_normalize(dir, (patrol_speed + wave_number / 2) * frame_time);
			vec_add(my.x, dir);
		}
		if (random(100) < raider_fire_chance * frame_time) {
			raider_fire(me);
		}
		wait(1);
	}
	raider_destroyed(me);
}
