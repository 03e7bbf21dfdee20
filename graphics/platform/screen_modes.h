// screen_modes.h: the video modes of the screen and the block that holds its picture
#pragma once

#include <cstdint>

// 80 x 25 colour text, drawn as 8 x 16 cells on a 640 x 400 picture.
constexpr int32_t kTextMode = 3;
// 320 x 200, four colours from one of two palettes.
constexpr int32_t kMode320x200 = 4;
// 640 x 200, two colours.
constexpr int32_t kMode640x200 = 6;
// 640 x 400, two colours (the AT&T 6300 / Olivetti M24 mode).
constexpr int32_t kMode640x400 = 0x40;
// Widest picture of any mode, pixels.
constexpr int32_t kScreenMaxWidth = 640;
// Tallest picture of any mode, pixels.
constexpr int32_t kScreenMaxHeight = 400;

struct ScreenState {
    // Video mode in force: kTextMode, kMode320x200, kMode640x200 or kMode640x400.
    int32_t mode;
    // Pixel columns of the mode's picture.
    int32_t width;
    // Pixel rows of the mode's picture.
    int32_t height;
    // Width of a character cell, pixels.
    int32_t cell_width;
    // Height of a character cell, pixels.
    int32_t cell_height;
    // Text columns of the mode.
    int32_t columns;
    // Text rows of the mode.
    int32_t rows;
    // Text row of the cursor, 0 at the top.
    int32_t cursor_row;
    // Text column of the cursor, 0 at the left.
    int32_t cursor_col;
    // Four-colour palette of mode 4: 0 (green, red, brown) or 1 (cyan, magenta, white).
    int32_t palette;
    // Colour register: background and border colour of mode 4, a 16-colour index with bit 4
    // selecting the bright palette colours.
    int32_t background;
    // True when the picture changed since the backend last showed it.
    bool changed;
    // Colour value of every pixel, row by row; only width x height is in use. In text mode
    // a value is a 16-colour index.
    uint8_t pixels[kScreenMaxHeight][kScreenMaxWidth];
};

extern ScreenState screen;

// Switches to `mode`, clears the picture and puts the cursor at 0, 0; false (and nothing
// changes) for a mode the screen does not have. The first mode set chooses the backend.
bool screen_set_mode(int32_t mode);
// Every pixel (or text cell) becomes colour 0.
void screen_clear();
