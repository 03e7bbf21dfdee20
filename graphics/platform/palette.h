// palette.h: the colour register, the palettes of mode 4 and the colours a picture shows
#pragma once

#include <cstdint>

// `selector` 0: the colour register := `value` (low five bits); 1: mode 4's palette := the
// value's lowest bit. Other selectors are ignored.
void screen_set_palette(int32_t value, int32_t selector);
// Colour 0xRRGGBB that a stored pixel value shows in the current mode.
uint32_t screen_rgb(int32_t value);
