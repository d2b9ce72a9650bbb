// Starfall - player ship
// Keyboard control, shield and lives of the player's ship.

#include "defs.h"

var player_speed = 8; // sideways speed in units per tick
var player_lives = 3; // ships left, the one in play included
var player_shield = 100; // shield strength in percent
var shield_regen = 0.25; // shield points regained per tick
var invulnerable; // ticks left in which hits are ignored
BMAP* shield_bmp = "shield.png"; // glow drawn around the ship while the shield holds
ENTITY* player_ent; // the ship entity, set by player_ship

function player_init() { // puts the ship at its start position
	player_ent.x = (ARENA_LEFT + ARENA_RIGHT) / 2;
	player_ent.y = ARENA_BOTTOM - 40;
	player_ent.pan = 90; // nose up
	player_shield = 100;
	invulnerable = 32; // a short grace period after each start
}

function player_move() { // moves the ship by the arrow keys, inside the arena
	var dx = 0;
	var dy = 0;
	if (key_down(KEY_LEFT)) { dx -= player_speed; }
	if (key_down(KEY_RIGHT)) { dx += player_speed; }
	if (key_down(KEY_UP)) { dy -= player_speed / 2; }
	if (key_down(KEY_DOWN)) { dy += player_speed / 2; }
	player_ent.x = clamp(player_ent.x + dx * frame_time, ARENA_LEFT, ARENA_RIGHT);
	player_ent.y = clamp(player_ent.y + dy * frame_time, ARENA_BOTTOM - 200, ARENA_BOTTOM);
	player_ent.roll = -dx * 3; // bank into the turn
}

function player_hit(damage) { // takes damage off the shield, then a life
	if (invulnerable > 0) { return; }
	camera_shake(damage / 5);
	player_shield -= damage;
	if (player_shield > 0) { return; }
	sound_play(explode_snd, sound_volume, 0);
	effect_sprite(explosion_bmp, player_ent.x, player_ent.y, 4);
	player_lives -= 1;
	if (player_lives > 0) {
		player_init();
	}
}

function shield_glow() { // draws the shield glow while the shield holds
	while (player_ent) {
		if (player_shield > 25 || invulnerable > 0) {
			draw_sprite(shield_bmp, player_ent.x - 24, player_ent.y - 24, player_shield);
		}
		wait(1);
	}
}

action player_ship() { // the player's ship; attach it to the ship model in the level
	player_ent = me;
	player_init();
	shield_glow();
	while (player_lives > 0) {
		if (game_state == 1) {
			player_move();
			if (key_down(KEY_SPACE)) { fire_laser(); }
			if (player_shield < 100) { player_shield += shield_regen * frame_time; }
			if (invulnerable > 0) { invulnerable -= frame_time; }
		}
		wait(1);
	}
	entity_remove(me);
	player_ent = NULL;
	game_over();
}
