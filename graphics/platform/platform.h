// platform.h: what the graphics library and its tests need of the screen, keyboard and printer
//
// The library reaches the hardware stand-in only through this header and the service headers
// beside it. The backend (a desktop window, or the screen in memory with keys from standard
// input) is chosen at the first video mode set.
#pragma once

#include <cstdint>

// Tests: keep the screen in memory, take keys only from platform_queue_key (ESC once they
// run out) and skip the pauses of delay.
void platform_use_memory_screen();
// True once a backend has been chosen (the first video mode set, or the memory screen).
bool platform_started();
// A key code that inkey delivers, after those queued before it and before any key of the
// backend; as many as the key script holds (keyboard.h) wait. False when it is full.
bool platform_queue_key(int16_t code);
// The video mode in force: 3, 4, 6 or 0x40.
int32_t screen_mode();
// Colour value of pixel (x, y) of the current graphics mode; 0 off the screen or in text mode.
int32_t screen_pixel(int32_t x, int32_t y);
// Saves the whole current screen as a PNG file; false when it cannot be written.
bool screen_write_png(const char *path);
// Called when the user closes the window; the library ends the program there.
void platform_set_close_handler(void (*handler)());
