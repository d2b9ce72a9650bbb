// Title
#include "defs.h"
#include <engine.h>
var speed = 5; // fast
STRING* s = "a // b \" c";
function move(x) { // moves
	if (x > 0.5) { move(x - .25); }
	/* a
	   block */ return;
}
