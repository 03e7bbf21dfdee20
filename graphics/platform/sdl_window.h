// sdl_window.h: the desktop window backend over SDL2
#pragma once

#include <cstdint>

// Opens the window; false when no real display can be used (SDL cannot start, or its video
// driver is "dummy" or "offscreen").
bool sdl_window_open();
// The window system went away: the window is forgotten without a call into it, and the
// program's end closes nothing.
void sdl_window_abandon();
// Shows the picture, scaled sharply to the window in the monitor's 4:3 shape, letterboxed.
void sdl_window_show();
// Rests `milliseconds` in short slices, handling events and showing changes between them.
void sdl_window_rest(int32_t milliseconds);
// Handles waiting window events (keys into the queue, a close to the close handler) and
// shows a changed picture at most every 15 ms.
void sdl_window_pump();
// PC code of a key press other than a printable character (those come from text input):
// 1..255 for a plain code, 0 for an extended key (0 and then `scan_code`), -1 for none.
int16_t sdl_key_code(int32_t sdl_keycode, int16_t &scan_code);
