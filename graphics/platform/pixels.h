// pixels.h: pixel writes of the graphics modes
#pragma once

#include <cstdint>

// Bit of a colour value that combines the pixel by exclusive or.
constexpr int32_t kXorBit = 0x80;

// Writes pixel (x, y) in `colour` (low byte; bit 7 combines by exclusive or). Pixels off the
// picture and writes in text mode are ignored.
void screen_write_pixel(int32_t x, int32_t y, int32_t colour);
