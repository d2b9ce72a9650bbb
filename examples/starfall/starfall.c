// Starfall - main script
// A small top-down space shooter: the player's ship guards a star field
// against waves of raiders that patrol along fixed flight paths.
// Start the game from this file; it pulls in every other script.

#include <tarsel.h>
#include "defs.h"
#include "player.c"
#include "weapons.c"
#include "hud.c"
#include "camera.c"
#include "ai\patrol.h"
#include "ai\patrol.c"

STRING* title_str = "Starfall"; // window title and caption of the title screen
BMAP* logo_bmp = "logo.png"; // title screen logo
BMAP* title_back_bmp = "title_back.png"; // night sky behind the logo
var wave_timer; // ticks left until the next wave starts
var raiders_per_wave[3] = { 6, 9, 12 }; // raiders in a wave for each difficulty

PANEL* title_pan = { // title screen with the logo on the night sky
	pos_x = 0;
	pos_y = 0;
	bmap = title_back_bmp;
	layer = 10;
	flags = SHOW;
}

TEXT* prompt_txt = { // blinking launch prompt under the logo
	pos_x = 512;
	pos_y = 520;
	layer = 11;
	string("Press SPACE to launch", version_str);
	flags = CENTER_X | SHOW;
}

function spawn_wave() { // places the raiders of the next wave on their first waypoint
	var i;
	var count;
	VECTOR pos;
	count = raiders_per_wave[difficulty - 1] + wave_number - 1;
	if (count > max_enemies) { count = max_enemies; }
	for (i = 0; i < count; i++) {
		waypoint_get(i % waypoint_count, pos);
		pos.y -= 120 + i * 40; // enter from above the screen
		entity_spawn("raider.mdl", pos, enemy_patrol);
		raiders_alive += 1;
	}
	hud_announce_wave(wave_number);
}

function game_over() { // shows the game-over screen and keeps the best score
	game_state = 2;
	if (score > high_score) {
		high_score = score;
		file_save_var(save_file_str, high_score);
	}
	gameover_txt.flags |= SHOW;
	wait(-3); // three seconds
	gameover_txt.flags &= ~SHOW;
	title_screen();
}

function title_screen() { // waits on the title screen until SPACE is pressed
	var blink = 0;
	game_state = 0;
	screens_hide_all();
	title_pan.flags |= SHOW;
	hud_pan.flags &= ~SHOW;
	while (!key_down(KEY_SPACE)) {
		blink += frame_time;
		if (blink > 8) {
			prompt_txt.flags ^= SHOW;
			blink = 0;
		}
		wait(1);
	}
	title_pan.flags &= ~SHOW;
	prompt_txt.flags &= ~SHOW;
	game_state = 1;
}

function main() { // starts the engine, loads the arena and runs the wave loop
	window_set_title(title_str);
	video_set(1024, 768, 32);
	high_score = file_load_var(save_file_str);
	title_screen();
	level_load("arena.lvl");
	wait(2); // let the level settle
	entity_spawn("ship.mdl", vector(512, 700, 0), player_ship);
	camera_follow();
	radar_update();
	stars_draw();
	weapons_cool();
	if (ai_debug) { waypoints_show(); }
	while (1) {
		if (game_state == 1 && raiders_alive <= 0) {
			wave_timer = 48;
			while (wave_timer > 0) { wave_timer -= frame_time; wait(1); }
			spawn_wave();
			wave_number += 1;
		}
		if (key_hit(KEY_P)) { pause_toggle(); }
		hud_update();
		wait(1);
	}
}
