// Starfall - engine settings
// Read by the engine before the main script starts.

path "gfx";
path "ui";

video_mode 1024 768 32;
window_mode windowed;
frame_rate 60;

BMAP* cursor_bmp = "cursor.png"; // mouse pointer on the title and pause screens
mouse_pointer cursor_bmp;
