// text_test.cpp: text cells, character writes and the PC font
#include <cstring>

#include "graphics/platform/font.h"
#include "graphics/platform/palette.h"
#include "graphics/platform/screen_modes.h"
#include "tests/graphics/screen_fixture.h"

namespace {
using TextTest = ScreenTest;

// True when cell (row, col) shows `ch` in colour value `ink` on colour 0.
bool cell_shows(int32_t row, int32_t col, int32_t ch, int32_t ink) {
    // A glyph holds one byte for each pixel row of the cell, with bit 7 as the leftmost pixel.
    // Background pixels are compared with 0 as strictly as lit ones with `ink`, so leftovers of an
    // earlier picture make the cell fail.
    const uint8_t *glyph = font_glyph(ch, screen.cell_height);
    for (int32_t line = 0; line < screen.cell_height; ++line)
        for (int32_t bit = 0; bit < 8; ++bit) {
            int32_t want = (glyph[line] & (0x80 >> bit)) != 0 ? ink : 0;
            if (screen.pixels[row * screen.cell_height + line][col * 8 + bit] != want) return false;
        }
    return true;
}

// Code 0 has no lit pixel at either font height, as FontIsThePcCodePage checks, so the comparison
// asks for 0 in the whole cell and `ink` plays no part.
bool cell_blank(int32_t row, int32_t col) {
    return cell_shows(row, col, 0, 0);
}
}  // namespace

TEST_F(TextTest, WstrngFillsTheCellsAfterTheGivenColumn) {
    start_device(3);
    const char title[] = "BOUNDARY SEGMENTS";
    // The arguments are text, length, row, column and colour. Given column 0, the 17 characters
    // land in columns 1 to 17, and colour 3 shows as value 1 on this device.
    wstrng(title, 17, 3, 0, 3);
    for (int32_t col = 0; col < 80; ++col) {
        if (col >= 1 && col <= 17)
            EXPECT_TRUE(cell_shows(3, col, title[col - 1], 1)) << "column " << col;
        else
            EXPECT_TRUE(cell_blank(3, col)) << "column " << col;
    }
    EXPECT_TRUE(cell_blank(2, 1));
    EXPECT_TRUE(cell_blank(4, 1));
}

TEST_F(TextTest, TextBlanksTheCellUnderIt) {
    start_device(3);
    // Cells are 16 pixels high on device 3, so these lines fill text row 1, y 16 to 31, from edge
    // to edge.
    for (int16_t y = 16; y < 32; ++y) dline(0, y, 639, y, 1);
    wstrng("Az", 2, 1, 4, 1);
    EXPECT_TRUE(cell_shows(1, 5, 'A', 1));
    EXPECT_TRUE(cell_shows(1, 6, 'z', 1));
    // x = 39 is the last pixel of column 4, right beside the 'A' that starts at x = 40.
    EXPECT_EQ(screen_pixel(4 * 8 + 7, 20), 1);  // the cell beside them is untouched
}

TEST_F(TextTest, ExclusiveOrTextCombinesWithThePicture) {
    start_device(3);
    dline(0, 8, 639, 8, 1);
    // 0x81 is colour 1 with bit 0x80 added, which makes the write an exclusive or. The cell covers
    // y 0 to 15, so the line at y = 8 runs through it and must survive both writes.
    wstrng("X", 1, 0, 0, 0x81);
    wstrng("X", 1, 0, 0, 0x81);
    EXPECT_EQ(lit_pixels().size(), 640u);  // twice is nothing, and the line stays
}

TEST_F(TextTest, GlyphColourAndCellSizeFollowTheMode) {
    // `colour` is what wstrng is given and `ink` the pixel value expected. Device 1 keeps 2 and 3
    // apart, while devices 2 and 3 show 1, even for colour 0.
    struct {
        int32_t device_code;
        int16_t colour;
        int32_t ink, cell_height, columns;
    } cases[] = {
        {1, 2, 2, 8, 40}, {1, 3, 3, 8, 40}, {2, 2, 1, 8, 80}, {3, 2, 1, 16, 80}, {3, 0, 1, 16, 80},
    };
    for (const auto &c : cases) {
        start_device(c.device_code);
        EXPECT_EQ(screen.cell_height, c.cell_height);
        // Text starts one column after the given one, so columns - 2 puts the M in the last cell
        // of the bottom row: 38 gives column 39 of 40.
        wstrng("M", 1, 24, static_cast<int16_t>(c.columns - 2), c.colour);
        EXPECT_TRUE(cell_shows(24, c.columns - 1, 'M', c.ink)) << "device " << c.device_code;
    }
}

TEST_F(TextTest, DcharRepeatsToTheRightAndStopsAtTheRowEnd) {
    start_device(3);
    curpos(2, 77);
    // Unlike wstrng, dchar starts in the cursor's own cell. Five characters from column 77 would
    // reach column 81, so just 77, 78 and 79 are drawn, and cell (3, 0) shows that the rest
    // doesn't wrap.
    dchar(1, 5, '#');
    for (int32_t col = 77; col < 80; ++col) EXPECT_TRUE(cell_shows(2, col, '#', 1));
    EXPECT_TRUE(cell_blank(3, 0));
    EXPECT_TRUE(cell_blank(2, 76));
    // Positions off the grid are ignored.
    curpos(25, 0);
    // Rows end at 24 and columns at 79, so each of the two positions is one step past the grid.
    dchar(1, 1, '#');
    curpos(0, 80);
    dchar(1, 1, '#');
    EXPECT_TRUE(cell_blank(0, 0));
}

TEST_F(TextTest, FontIsThePcCodePage) {
    for (int32_t height : {8, 16}) {
        const uint8_t *full = font_glyph(0xDB, height);  // full block
        const uint8_t *left = font_glyph(0xDD, height);  // left half block
        for (int32_t row = 0; row < height; ++row) {
            EXPECT_EQ(full[row], 0xFF) << height;
            EXPECT_EQ(left[row], 0xF0) << height;
        }
        for (int32_t code = 0; code < 256; ++code) {
            bool blank = true;
            for (int32_t row = 0; row < height; ++row)
                blank = blank && font_glyph(code, height)[row] == 0;
            // Code 0, the blank and the no-break space show nothing; every other code shows.
            EXPECT_EQ(blank, code == 0 || code == 0x20 || code == 0xFF)
                << "code " << code << " " << height;
        }
        EXPECT_NE(std::memcmp(font_glyph('A', height), font_glyph('B', height), height), 0);
        EXPECT_NE(std::memcmp(font_glyph(0x10, height), font_glyph(0x11, height), height), 0);
    }
}

TEST_F(TextTest, PaletteColoursOfTheFourColourMode) {
    start_device(1);
    struct {
        int16_t background, palette;
        int32_t value;
        uint32_t rgb;
    } cases[] = {
        {0, 0, 0, 0x000000}, {0, 0, 1, 0x00AA00}, {0, 0, 2, 0xAA0000},    {0, 0, 3, 0xAA5500},
        {0, 1, 1, 0x00AAAA}, {0, 1, 2, 0xAA00AA}, {0x10, 1, 3, 0xFFFFFF}, {1, 0, 0, 0x0000AA},
    };
    for (const auto &c : cases) {
        // The second argument of setpal selects what is set: 0 the background, 1 the palette. Both
        // are set for every case, so no case leans on the one before.
        const int16_t background = 0, palette = 1;
        setpal(c.background, background);
        setpal(c.palette, palette);
        EXPECT_EQ(screen_rgb(c.value), c.rgb) << c.background << " " << c.palette << " " << c.value;
    }
}
