// characters.h: cursor and character writes into the cells of the current mode
#pragma once

#include <cstdint>

// Text attribute of console lines on the text screen: light grey on black.
constexpr int32_t kTextAttribute = 0x07;

// Cursor to `row`, `col`; a position off the grid is kept, and writes there are ignored.
void screen_set_cursor(int32_t row, int32_t col);
// Writes character `ch` (low byte) `count` times from the cursor to the right, stopping at the
// end of the row; the cursor does not move. Graphics modes: the glyph in `colour` (mode 4: its
// two low bits; two-colour modes: always the foreground) and the rest of the cell in colour 0,
// or with bit 7 the glyph combined by exclusive or. Text mode: `colour` is an attribute, the
// glyph in its low nibble on the background of bits 4..6.
void screen_write_char(int32_t ch, int32_t colour, int32_t count);
// Writes a console line on the text screen at the cursor's row, as DOS output does, and
// moves the cursor to the start of the next row. Ignored outside text mode.
void screen_write_line(const char *text, int32_t length);
