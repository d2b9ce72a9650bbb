// Starfall - shared definitions
// Constants, global settings and prototypes that every script relies on.

#ifndef STARFALL_DEFS_H
#define STARFALL_DEFS_H

#define ARENA_LEFT 32
#define ARENA_RIGHT 992
#define ARENA_TOP 64
#define ARENA_BOTTOM 740
#define MAX_BOLTS 16

var game_state = 0; // 0 title screen, 1 playing, 2 game over
var wave_number = 1; // current wave of raiders, counted from 1
var max_enemies = 12; // raiders alive at the same time, at most
var difficulty = 2; // 1 easy, 2 normal, 3 hard
var score; // points earned in the current run
var high_score = 0; // best score, loaded from the save file at start
var sound_volume = 80; // effect volume in percent
STRING* version_str = "1.2.0"; // version shown on the title screen
STRING* save_file_str = "starfall.sav"; // file that keeps the high score
BMAP* star_bmp = "star.png"; // one star of the scrolling backdrop
BMAP* explosion_bmp = "explosion.png"; // explosion sprite of a destroyed ship

FONT* big_font = "sans bold 32"; // large font for announcements
FONT* small_font = "sans 14"; // small font for the HUD
SOUND* explode_snd = "explode.wav"; // played when a ship is destroyed

// The ship and its weapons
function player_init(); // puts the ship at its start position
function player_hit(damage); // takes damage off the shield, then a life
function fire_laser(); // fires one bolt if the gun has cooled down
action player_ship(); // the player's ship, attached to the ship model

// Screens and cameras
function hud_update(); // copies score, lives and shield into the HUD
function hud_announce_wave(wave); // shows the number of a new wave
function camera_follow(); // keeps the main camera above the ship
function camera_shake(strength); // shakes the camera after a hit
function game_over(); // shows the game-over screen and keeps the best score

#include "screens.h"

#endif
