// font.h: the PC font of 256 characters in code page 437 order, 8 x 8 and 8 x 16
#pragma once

#include <cstdint>

// Rows of each glyph, top row first, the leftmost pixel in bit 7; generated at build time
// from the console fonts.
extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];

// The rows of character `ch` (low byte) for cells `height` pixels high (8 or 16).
const uint8_t *font_glyph(int32_t ch, int32_t height);
