#include "AI\Patrol.h"
#include "missing.h"
var lives = 3; // lives left
function main() // starts the game
{
  patrol_guard(); lives = patrol_speed;
}
