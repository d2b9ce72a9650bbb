// Starfall - heads-up display
// Score, lives and the shield bar, drawn over the game view.

#include "defs.h"

BMAP* hud_bmp = "hud_back.png"; // backdrop of the HUD strip
BMAP* life_bmp = "life_icon.png"; // small ship, one for each life left
BMAP* bar_bmp = "shield_bar.png"; // fill of the shield bar
STRING* score_str = "000000"; // score as shown, six digits
STRING* ships_label_str = "SHIPS"; // caption beside the life icons
var hud_visible = 1; // 0 hides the whole HUD, e.g. for screenshots
var announce_time = 32; // ticks a wave announcement stays on screen

PANEL* hud_pan = { // heads-up display strip along the top of the screen
	pos_x = 0;
	pos_y = 0;
	bmap = hud_bmp;
	bar(16, 12, 160, bar_bmp, player_shield, 100);
	layer = 5;
	flags = SHOW;
}

PANEL* lives_pan = { // row of small ships, one for each life left
	pos_x = 200;
	pos_y = 6;
	icons(life_bmp, player_lives, 20);
	layer = 6;
	flags = SHOW;
}

TEXT* score_txt = { // score in the top right corner
	pos_x = 1000;
	pos_y = 8;
	layer = 6;
	font = small_font;
	string(score_str);
	flags = RIGHT_ALIGN | SHOW;
}

TEXT* wave_txt = { // announces a new wave in the middle of the screen
	pos_x = 512;
	pos_y = 300;
	layer = 7;
	font = big_font;
	string("WAVE 1");
	alpha = 100; // faded out by hud_announce_wave
	flags = CENTER_X | TRANSLUCENT;
}

function hud_update() { // copies score, lives and shield into the HUD
	if (!hud_visible) {
		hud_pan.flags &= ~SHOW;
		lives_pan.flags &= ~SHOW;
		score_txt.flags &= ~SHOW;
		return;
	}
	str_from_number(score_str, score, 6); // zero-padded
	hud_pan.flags |= SHOW;
	lives_pan.flags |= SHOW;
	score_txt.flags |= SHOW;
}

function hud_announce_wave(wave) { // shows WAVE n for a moment
	var t = announce_time;
	str_printf(wave_txt.line[0], "WAVE %d", wave);
	wave_txt.flags |= SHOW;
	while (t > 0) {
		wave_txt.alpha = 100 * t / announce_time; // fade out
		t -= frame_time;
		wait(1);
	}
	wave_txt.flags &= ~SHOW;
}
