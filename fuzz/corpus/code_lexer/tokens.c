a /* open
#include "x" */ "str\"ing" // c
0x1F .5 1.5 PANEL* p;function f() {
