// Starfall - cameras
// The main camera above the ship, its shake after hits, and the small
// radar view in the lower right corner.

#include "defs.h"

var cam_height = 900; // height of the main camera above the arena floor
var cam_lag = 0.2; // share of the distance the camera catches up per tick
var shake_amount; // current camera shake; fades by itself
var radar_range = 1400; // area the radar shows, in arena units
var star_count = 48; // stars on the scrolling backdrop

VIEW* radar_view = { // small top-down radar in the lower right corner
	pos_x = 856;
	pos_y = 600;
	size_x = 152;
	size_y = 152;
	tilt = -90;
	layer = 6;
	flags = SHOW | WIREFRAME;
}

function camera_follow() { // keeps the main camera above the ship
	camera.tilt = -90; // look straight down
	camera.z = cam_height;
	while (1) {
		if (player_ent) {
			camera.x += (player_ent.x - camera.x) * cam_lag * frame_time;
			camera.y += (player_ent.y - 200 - camera.y) * cam_lag * frame_time;
		}
		if (shake_amount > 0) {
			camera.x += random(shake_amount * 2) - shake_amount;
			camera.y += random(shake_amount * 2) - shake_amount;
			shake_amount -= frame_time;
		}
		wait(1);
	}
}

function camera_shake(strength) { // shakes the camera, e.g. after a hit
	if (strength > shake_amount) {
		shake_amount = strength;
	}
}

function radar_update() { // keeps the radar centred over the arena
	radar_view.z = radar_range;
	while (1) {
		radar_view.x = (ARENA_LEFT + ARENA_RIGHT) / 2;
		radar_view.y = (ARENA_TOP + ARENA_BOTTOM) / 2;
		if (game_state == 1) {
			radar_view.flags |= SHOW;
		} else {
			radar_view.flags &= ~SHOW;
		}
		wait(4); // the radar need not be smooth
	}
}

function stars_draw() { // scrolls the star backdrop behind the arena
	var i;
	var offset = 0;
	while (1) {
		offset += stars_scroll * frame_time;
		for (i = 0; i < star_count; i++) {
			// the same pseudo-random spread every frame, moved down by offset
			draw_sprite_in(backdrop_view, star_bmp, (i * 397) % 1024, (i * 211 + offset) % 768, 40 + (i % 3) * 30);
		}
		wait(1);
	}
}
