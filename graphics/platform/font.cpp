// font.cpp: glyph lookup in the PC font tables
#include "graphics/platform/font.h"

const uint8_t *font_glyph(int32_t ch, int32_t height) {
    return height == 8 ? kFont8x8[ch & 0xFF] : kFont8x16[ch & 0xFF];
}
