// Starfall - raider patrols
// State and prototypes of the raiders' flight behaviour.

#ifndef STARFALL_PATROL_H
#define STARFALL_PATROL_H

#include "waypoints.h"

#define GROUP_RAIDERS 2
#define RAIDER_POINTS 50

var patrol_speed = 5; // raider speed between two waypoints
var raiders_alive; // raiders in the arena right now
var raider_fire_chance = 2; // chance in percent per tick that a raider shoots
var swarm_after = 3; // raiders left when the rest break formation and dive
var ai_debug = 0; // 1 shows waypoints and the patrol state

TEXT* ai_debug_txt = { // patrol state in the upper left corner while debugging
	pos_x = 8;
	pos_y = 48;
	layer = 30;
	font = small_font;
	string(pattern_name_str, "raiders: 0");
}

action enemy_patrol(); // a raider that flies the waypoint loop
action enemy_swarm(); // a raider that dives at the player
function patrol_next_waypoint(index); // number of the point after index
function raider_destroyed(raider); // scores a raider and shows the explosion

#endif
