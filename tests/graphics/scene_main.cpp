// scene_main.cpp: a scene drawn through the graphics library, for the headless and window tests
//
// Usage: graphics_scene [device code, default 3]. Draws a frame, a grid, lines and text, then
// waits for keys: "*" saves the screen, ESC ends.
#include <cstdlib>
#include <cstring>

#include "common/console.h"
#include "graphics/lumex.h"
#include "graphics/platform/key_codes.h"

namespace {
void draw_scene() {
    const int32_t one = 1, four = 4, three = 3;
    const int16_t white = 1, title = 3, exclusive = 0x81;
    grid(one, one, white);
    int16_t right = static_cast<int16_t>(device.ixmax - 16);
    int16_t bottom = static_cast<int16_t>(device.iymax - 48);
    limit(16, 48, right, bottom);
    grid(four, three, white);
    // A diamond in world coordinates and an exclusive-or cross over the grid.
    const float x[] = {0, 1, 0, -1, 0}, y[] = {-1, 0, 1, 0, -1};
    const int32_t corners = 5;
    float xmin, ymin, xmax, ymax;
    wscale(x, y, corners, xmin, ymin, xmax, ymax);
    wvec(x, y, corners, white);
    dline(16, 48, right, bottom, exclusive);
    dline(16, bottom, right, 48, exclusive);
    // Text: a title, exclusive-or text over a line, and every character of the font.
    const char heading[] = "LUMEX SCENE";
    wstrng(heading, static_cast<int32_t>(std::strlen(heading)), 0, 0, title);
    const char over[] = "XOR TEXT";
    const int16_t over_row = 1;
    wstrng(over, static_cast<int32_t>(std::strlen(over)), over_row, 40, exclusive);
    char all[64];
    for (int16_t row = 0; row < 4; ++row) {
        for (int32_t i = 0; i < 64; ++i) all[i] = static_cast<char>(row * 64 + i);
        const int32_t count = 64;
        const int16_t text_row = static_cast<int16_t>(row + 20);
        wstrng(all, count, text_row, 0, white);
    }
}
}  // namespace

int main(int argc, char **argv) {
    int32_t code = argc > 1 ? std::atoi(argv[1]) : 3;
    fginit(code);
    draw_scene();
    console_line("Scene drawn");
    for (;;) {
        int16_t key = 0;
        inkey(key);
        if (key == kCharStar) prtscr();
        if (key == kCharEscape) break;
    }
    char msg[40];
    std::memset(msg, ' ', sizeof msg);
    fgend(msg);
    return 0;
}
