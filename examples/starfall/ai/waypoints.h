// Starfall - waypoints
// The loops of points the raiders fly along: a zig-zag for the first
// waves, a wide arc later on. Later waves also fly faster.

#ifndef STARFALL_WAYPOINTS_H
#define STARFALL_WAYPOINTS_H

var waypoint_count = 6; // points in one patrol loop
var waypoint_x[6] = { 160, 352, 544, 736, 864, 512 }; // x of each point
var waypoint_y[6] = { 120, 220, 120, 220, 140, 300 }; // y of each point
var waypoint_radius = 24; // a raider closer than this has reached its point
BMAP* marker_bmp = "marker.png"; // debug marker drawn on each point
STRING* pattern_name_str = "zigzag"; // name of the loop, shown in debug mode

// A wider arc that waves from the fifth on fly instead of the zig-zag.
var arc_x[6] = { 96, 256, 512, 768, 928, 512 }; // x of each arc point
var arc_y[6] = { 260, 140, 96, 140, 260, 340 }; // y of each arc point
var arc_from_wave = 5; // first wave that flies the arc

function waypoint_get(index, pos); // copies point number index into pos
function waypoints_show(); // draws a marker on every point while debugging

#endif
