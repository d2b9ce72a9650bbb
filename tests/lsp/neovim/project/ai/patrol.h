var patrol_speed = 5; // how fast guards walk
action patrol_guard() // walks the route
