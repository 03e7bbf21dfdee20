// palette.cpp: the colour register, the palettes of mode 4 and the colours a picture shows
#include "graphics/platform/palette.h"

#include "graphics/platform/screen_modes.h"

namespace {
// The 16 colours of the PC's colour adapter, by index.
const uint32_t kAdapterColours[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
// Colours 1..3 of mode 4's two palettes as adapter indexes: green, red, brown; cyan, magenta,
// light grey. Bit 4 of the colour register selects their bright forms (yellow for brown,
// white for light grey).
const int32_t kPaletteColours[2][3] = {{2, 4, 6}, {3, 5, 7}};
}  // namespace

void screen_set_palette(int32_t value, int32_t selector) {
    if (selector == 0) screen.background = value & 0x1F;
    if (selector == 1) screen.palette = value & 1;
    screen.changed = true;
}

uint32_t screen_rgb(int32_t value) {
    switch (screen.mode) {
        case kTextMode:
            return kAdapterColours[value & 0x0F];
        case kMode320x200: {
            if ((value & 3) == 0) return kAdapterColours[screen.background & 0x0F];
            int32_t bright = (screen.background & 0x10) != 0 ? 8 : 0;
            return kAdapterColours[kPaletteColours[screen.palette][(value & 3) - 1] + bright];
        }
        default:
            return (value & 1) != 0 ? 0xFFFFFF : 0x000000;
    }
}
