// Starfall - overlay screens
// Pause and game-over overlays, and the far camera that draws the star
// backdrop. Several scripts switch these on and off.

#ifndef STARFALL_SCREENS_H
#define STARFALL_SCREENS_H

#include "defs.h"

BMAP* pause_bmp = "pause_back.png"; // dimmed backdrop of the pause screen
var pause_active = 0; // 1 while the game is paused
var stars_scroll = 2; // backdrop scroll speed in pixels per tick
STRING* pause_hint_str = "Press P to continue"; // second line of the pause screen

PANEL* pause_pan = { // dark overlay while the game is paused
	pos_x = 0;
	pos_y = 0;
	bmap = pause_bmp;
	layer = 20;
}

TEXT* pause_txt = { // pause message in the middle of the screen
	pos_x = 512;
	pos_y = 340;
	layer = 21;
	font = big_font;
	string("PAUSED", pause_hint_str);
	flags = CENTER_X;
}

TEXT* gameover_txt = { // game-over message with the final score
	pos_x = 512;
	pos_y = 340;
	layer = 21;
	font = big_font;
	string("GAME OVER");
	flags = CENTER_X;
}

VIEW* backdrop_view = { // far camera that draws the scrolling star field
	layer = -1;
	arc = 60;
	clip_far = 100000;
	flags = SHOW;
}

function pause_toggle() { // switches the pause overlay on or off
	pause_active = 1 - pause_active;
	if (pause_active) {
		pause_pan.flags |= SHOW;
		pause_txt.flags |= SHOW;
		time_factor = 0;
	} else {
		pause_pan.flags &= ~SHOW;
		pause_txt.flags &= ~SHOW;
		time_factor = 1;
	}
}

function screens_hide_all() { // hides every overlay, e.g. before a new run
	pause_pan.flags &= ~SHOW;
	pause_txt.flags &= ~SHOW;
	gameover_txt.flags &= ~SHOW;
	pause_active = 0;
	time_factor = 1;
}

#endif
