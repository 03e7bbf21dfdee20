// pixels.cpp: pixel writes of the graphics modes and the pixel read of the tests
#include "graphics/platform/pixels.h"

#include "graphics/platform/platform.h"
#include "graphics/platform/screen_modes.h"

namespace {
// The colour bits of a pixel write that the mode keeps: two in mode 4, one in modes 6 and 40h.
int32_t colour_mask() {
    return screen.mode == kMode320x200 ? 3 : 1;
}
}  // namespace

void screen_write_pixel(int32_t x, int32_t y, int32_t colour) {
    if (screen.mode == kTextMode) return;
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return;
    uint8_t value = static_cast<uint8_t>(colour & colour_mask());
    uint8_t &pixel = screen.pixels[y][x];
    pixel = (colour & kXorBit) != 0 ? static_cast<uint8_t>(pixel ^ value) : value;
    screen.changed = true;
}

int32_t screen_pixel(int32_t x, int32_t y) {
    if (screen.mode == kTextMode) return 0;
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0;
    return screen.pixels[y][x];
}
