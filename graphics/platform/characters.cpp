// characters.cpp: cursor placement and character writes into the cells of the current mode
#include "graphics/platform/characters.h"

#include "graphics/platform/font.h"
#include "graphics/platform/pixels.h"
#include "graphics/platform/screen_modes.h"

namespace {
// Draws one glyph into the cell at `row`, `col`, which lies on the grid.
void draw_cell(int32_t row, int32_t col, const uint8_t *glyph, int32_t colour) {
    bool text = screen.mode == kTextMode;
    bool exclusive = !text && (colour & kXorBit) != 0;
    uint8_t ink, paper = 0;
    if (text) {
        ink = static_cast<uint8_t>(colour & 0x0F);
        paper = static_cast<uint8_t>((colour >> 4) & 0x07);
    } else {
        // Two-colour modes show glyphs in the foreground whatever the colour asks.
        ink = static_cast<uint8_t>(screen.mode == kMode320x200 ? colour & 3 : 1);
    }
    for (int32_t line = 0; line < screen.cell_height; ++line) {
        uint8_t *pixel = &screen.pixels[row * screen.cell_height + line][col * screen.cell_width];
        for (int32_t bit = 0; bit < 8; ++bit, ++pixel) {
            bool set = (glyph[line] & (0x80 >> bit)) != 0;
            if (exclusive) {
                if (set) *pixel ^= ink;
            } else {
                *pixel = set ? ink : paper;
            }
        }
    }
}
}  // namespace

void screen_set_cursor(int32_t row, int32_t col) {
    screen.cursor_row = row;
    screen.cursor_col = col;
}

void screen_write_char(int32_t ch, int32_t colour, int32_t count) {
    int32_t row = screen.cursor_row;
    if (row < 0 || row >= screen.rows || screen.cursor_col < 0) return;
    const uint8_t *glyph = font_glyph(ch, screen.cell_height);
    for (int32_t col = screen.cursor_col; col < screen.cursor_col + count && col < screen.columns;
         ++col)
        draw_cell(row, col, glyph, colour & 0xFF);
    screen.changed = true;
}

void screen_write_line(const char *text, int32_t length) {
    if (screen.mode != kTextMode) return;
    int32_t row = screen.cursor_row;
    for (int32_t col = 0; col < length && col < screen.columns; ++col) {
        screen_set_cursor(row, col);
        screen_write_char(static_cast<unsigned char>(text[col]), kTextAttribute, 1);
    }
    screen_set_cursor(row + 1, 0);
}
