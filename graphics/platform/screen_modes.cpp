// screen_modes.cpp: setting a video mode and clearing the screen
#include "graphics/platform/screen_modes.h"

#include <cstring>

#include "graphics/platform/backend.h"
#include "graphics/platform/platform.h"

ScreenState screen = {kTextMode, 640, 400, 8, 16, 80, 25, 0, 0, 0, 0, false, {}};

namespace {
// Picture and cell grid of one mode.
struct ModeGeometry {
    // BIOS mode number.
    int32_t mode;
    // Picture width, pixels.
    int32_t width;
    // Picture height, pixels.
    int32_t height;
    // Cell height, pixels (cells are 8 wide in every mode).
    int32_t cell_height;
};

// Mode 4 has 40 columns of 8 x 8 cells, mode 6 80 of 8 x 8, modes 3 and 40h 80 of 8 x 16.
const ModeGeometry kModes[] = {
    {kTextMode, 640, 400, 16},
    {kMode320x200, 320, 200, 8},
    {kMode640x200, 640, 200, 8},
    {kMode640x400, 640, 400, 16},
};
}  // namespace

bool screen_set_mode(int32_t mode) {
    for (const ModeGeometry &geometry : kModes) {
        if (geometry.mode != mode) continue;
        backend_choose();
        screen.mode = mode;
        screen.width = geometry.width;
        screen.height = geometry.height;
        screen.cell_width = 8;
        screen.cell_height = geometry.cell_height;
        screen.columns = geometry.width / 8;
        screen.rows = geometry.height / geometry.cell_height;
        screen.cursor_row = 0;
        screen.cursor_col = 0;
        screen_clear();
        return true;
    }
    return false;
}

void screen_clear() {
    std::memset(screen.pixels, 0, sizeof screen.pixels);
    screen.changed = true;
}

int32_t screen_mode() {
    return screen.mode;
}
