// text.cpp: text strings, cursor, character writes and the palette
#include <cstdint>

#include "graphics/lumex.h"
#include "graphics/platform/characters.h"
#include "graphics/platform/palette.h"
#include "graphics/platform/platform.h"
#include "graphics/platform/screen_modes.h"

void curpos(const int16_t &irow, const int16_t &icol) {
    screen_set_cursor(irow & 0xFF, icol & 0xFF);
}

void dchar(const int16_t &icolor, const int16_t &nrep, const int16_t &ch) {
    // Drawing while the screen is still in text mode (after an illegal device) is ignored.
    if (screen_mode() == kTextMode || nrep < 1) return;
    screen_write_char(ch & 0xFF, icolor & 0xFF, nrep);
}

void wstrng(const char *text, const int32_t &n, const int16_t &irow, const int16_t &icol,
            const int16_t &icolor) {
    const int16_t once = 1;
    for (int32_t i = 1; i <= n; ++i) {
        int16_t col = static_cast<int16_t>(icol + i);
        int16_t ch = static_cast<unsigned char>(text[i - 1]);
        curpos(irow, col);
        dchar(icolor, once, ch);
    }
}

void setpal(const int16_t &ival, const int16_t &isel) {
    screen_set_palette(ival & 0xFF, isel & 0xFF);
}
