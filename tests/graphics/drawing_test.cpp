// drawing_test.cpp: lines, boxes, grids and polylines on the screen in memory
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "graphics/platform/screen_modes.h"
#include "tests/graphics/screen_fixture.h"

namespace {
using DrawingTest = ScreenTest;
using Pixels = std::vector<std::pair<int32_t, int32_t>>;

// Puts pixels in row order, then column order. lit_pixels() scans the screen in the same order, so
// an expected list written in drawing order can be compared with it directly.
Pixels sorted(Pixels pixels) {
    std::sort(pixels.begin(), pixels.end(), [](const auto &a, const auto &b) {
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    return pixels;
}

// Expected picture of a grid: the frame, full-width rows and full-height columns.
struct GridPicture {
    // The edges are inclusive: a frame from 0 to 639 covers 640 columns.
    int32_t left, top, right, bottom;
    // Inner lines only. grid_pixels() adds the four frame edges itself, so a grid of one cell
    // leaves both lists empty.
    std::vector<int32_t> rows, columns;
};

// Marks the lines in a byte map first, so a pixel where a row and a column cross is listed once.
// Reading the map row by row gives the order of lit_pixels(), so the result needs no sorting.
Pixels grid_pixels(const GridPicture &g) {
    static uint8_t on[kScreenMaxHeight][kScreenMaxWidth];
    // The map is static and keeps its marks between calls, so without this the lines of an earlier
    // case would show up in the next picture.
    std::memset(on, 0, sizeof on);
    std::vector<int32_t> rows = g.rows, columns = g.columns;
    rows.push_back(g.top);
    rows.push_back(g.bottom);
    columns.push_back(g.left);
    columns.push_back(g.right);
    for (int32_t y : rows)
        for (int32_t x = g.left; x <= g.right; ++x) on[y][x] = 1;
    for (int32_t x : columns)
        for (int32_t y = g.top; y <= g.bottom; ++y) on[y][x] = 1;
    Pixels pixels;
    for (int32_t y = 0; y < kScreenMaxHeight; ++y)
        for (int32_t x = 0; x < kScreenMaxWidth; ++x)
            if (on[y][x] != 0) pixels.emplace_back(x, y);
    return pixels;
}
}  // namespace

// The expected lists run from the first end to the second. A tie goes towards the far end: from
// (0, 0) to (4, 2), column 1 has the exact row 0.5 and gets row 1, while on the way back the same
// column gets row 0. In the steep case the line takes one pixel per row instead of one per column.
TEST_F(DrawingTest, DlinePixelsDependOnTheDirection) {
    struct {
        int16_t x1, y1, x2, y2;
        Pixels expected;
    } cases[] = {
        {0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {4, 2, 0, 0, {{4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {0, 0, 2, 5, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {0, 0, 3, 3, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        {5, 5, 5, 5, {{5, 5}}},
    };
    for (const auto &c : cases) {
        // Each case needs a blank screen, because lit_pixels() reads the whole of it.
        start_device(3);
        dline(c.x1, c.y1, c.x2, c.y2, 1);
        EXPECT_EQ(lit_pixels(), sorted(c.expected)) << c.x1 << "," << c.y1 << " to " << c.x2 << ","
                                                    << c.y2 << ": " << pixel_text(lit_pixels());
    }
}

TEST_F(DrawingTest, DlineWithEndsFarOffTheScreen) {
    // The ends are 60,000 columns apart, beyond 16-bit differences; the visible part is the
    // true line, one pixel per column.
    start_device(3);
    dline(-30000, 0, 30000, 399, 1);
    Pixels lit = lit_pixels();
    ASSERT_EQ(lit.size(), 640u);
    for (const auto &p : lit) {
        // The exact row of the line at this column: column 0 gives 30000 x 399 / 60000 = 199.5 and
        // column 639 gives about 203.7. The tolerance of one row leaves room for rounding.
        double y = (p.first + 30000.0) * 399.0 / 60000.0;
        EXPECT_LE(std::fabs(p.second - y), 1.0) << p.first << "," << p.second;
    }
}

TEST_F(DrawingTest, DboxWithExclusiveOrLeavesTheCorners) {
    start_device(3);
    dpoint(30, 20, 1);  // a lit corner stays lit
    // With the exclusive-or colour a pixel drawn twice returns to its former value. Each corner
    // belongs to two sides, so it is flipped twice, while the other pixels of the outline are
    // flipped once.
    dbox(10, 20, 30, 40, 0x81);
    EXPECT_EQ(screen_pixel(10, 20), 0);
    EXPECT_EQ(screen_pixel(30, 20), 1);
    EXPECT_EQ(screen_pixel(30, 40), 0);
    EXPECT_EQ(screen_pixel(10, 40), 0);
    EXPECT_EQ(screen_pixel(20, 20), 1);
    EXPECT_EQ(screen_pixel(30, 30), 1);
    EXPECT_EQ(screen_pixel(20, 40), 1);
    EXPECT_EQ(screen_pixel(10, 30), 1);
    // The outline has 4 x 20 = 80 pixels. Four corners cancel out, and the one lit beforehand is
    // added again, which makes 77.
    EXPECT_EQ(lit_pixels().size(), 4u * 20u - 4u + 1u);
}

// Cells have a whole number of pixels, and the remainder is split between the two sides. In the
// first case 639 / 4 gives cells 159 wide, 636 in all; of the 3 columns left over one goes to the
// left, so the frame runs from 1 to 637 with inner columns at 160, 319 and 478. In the last case
// the single spare column and row stay at the right and bottom.
TEST_F(DrawingTest, GridFramesAndLines) {
    struct {
        int16_t left, top, right, bottom;
        int32_t nx, ny;
        GridPicture expected;
    } cases[] = {
        {0, 0, 639, 399, 4, 3, {1, 0, 637, 399, {133, 266}, {160, 319, 478}}},
        {0, 0, 639, 366, 1, 1, {0, 0, 639, 366, {}, {}}},
        {0, 0, 319, 183, 3, 2, {0, 0, 318, 182, {91}, {106, 212}}},
    };
    for (const auto &c : cases) {
        start_device(3);
        limit(c.left, c.top, c.right, c.bottom);
        grid(c.nx, c.ny, 1);
        EXPECT_TRUE(lit_pixels() == grid_pixels(c.expected)) << c.nx << " x " << c.ny;
    }
}

TEST_F(DrawingTest, GridWithoutCellsDrawsNothing) {
    // Each pair joins a zero or negative count with a valid one, so both directions are tested on
    // their own.
    const int32_t counts[][2] = {{0, 1}, {1, 0}, {-1, 3}, {3, -2}};
    for (const auto &c : counts) {
        start_device(3);
        grid(c[0], c[1], 1);
        EXPECT_TRUE(lit_pixels().empty()) << c[0] << " x " << c[1];
    }
}

TEST_F(DrawingTest, GridWithMoreCellsThanPixelsEnds) {
    // Viewport 10..12 x 10..20: with more than two cells across, the cells are 0 wide and the
    // frame and every inner line lie on column 11. The box writes its two end pixels three
    // times and the rest twice; each inner line then flips the whole column once.
    Pixels ends = {{11, 10}, {11, 20}}, inside, column;
    for (int32_t y = 10; y <= 20; ++y) {
        if (y != 10 && y != 20) inside.emplace_back(11, y);
        column.emplace_back(11, y);
    }
    // The frame alone leaves the two ends lit, since three flips light a pixel and two clear it.
    // After that only the parity of the inner lines counts, one fewer than the cells: 3 cells give
    // 2 flips and the ends remain, 1,000,000,000 cells give 999,999,999 flips and the nine pixels
    // between the ends remain. Plain colour 1 does not flip, so the whole column stays lit.
    struct {
        int32_t cells;
        int16_t colour;
        Pixels expected;
    } cases[] = {
        {3, 0x81, ends},             // two inner lines
        {1000000001, 0x81, ends},    // an even number of inner lines
        {1000000000, 0x81, inside},  // an odd number
        {2000000000, 1, column},
    };
    for (const auto &c : cases) {
        start_device(3);
        limit(10, 10, 12, 20);
        grid(c.cells, 1, c.colour);
        EXPECT_EQ(lit_pixels(), sorted(c.expected)) << c.cells << " cells, colour " << c.colour;
    }
}

TEST_F(DrawingTest, WvecDrawsAnOpenPolyline) {
    start_device(3);
    // No world window is set, so world coordinates are pixels here.
    const float x[] = {10, 20, 20}, y[] = {10, 10, 30};
    // One point or none makes no segment, so nothing may be lit, not even the point itself.
    wvec(x, y, 1, 1);
    wvec(x, y, 0, 1);
    EXPECT_TRUE(lit_pixels().empty());
    wvec(x, y, 3, 1);
    // 11 pixels along y = 10 and 20 more down x = 20; the polyline is not closed.
    EXPECT_EQ(lit_pixels().size(), 31u);
    // The middle of the line from (20, 30) back to (10, 10), which would be lit if the polyline
    // were closed.
    EXPECT_EQ(screen_pixel(15, 20), 0);
    EXPECT_EQ(screen_pixel(10, 10), 1);
    EXPECT_EQ(screen_pixel(20, 30), 1);
}

TEST_F(DrawingTest, WvecPointOutsideTheWindowIsDrawnOnTheBorder) {
    start_device(3);
    limit(100, 50, 300, 150);
    world(0, 0, 10, 10);
    // The second point lies far to the right of the window, at x = 50 against an edge of 10. Both
    // points share y = 5, so clamping the column to 300 leaves the line horizontal.
    const float x[] = {5, 50}, y[] = {5, 5};
    wvec(x, y, 2, 1);
    int16_t ix = 0, iy = 0;
    // Asks the mapping for the start of the line, so the pixel count below does not depend on how
    // the origin is rounded.
    wpixel(x[0], y[0], ix, iy);
    EXPECT_EQ(screen_pixel(300, iy), 1);
    EXPECT_EQ(screen_pixel(301, iy), 0);
    EXPECT_EQ(lit_pixels().size(), static_cast<size_t>(300 - ix + 1));
}

TEST_F(DrawingTest, WvecLeavesOutSegmentsWithANaNEnd) {
    start_device(3);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN point is an end of two segments, and both are left out.
    const float x[] = {10, nan, 30, 40}, y[] = {10, 10, 10, 10};
    wvec(x, y, 4, 1);
    // Only the segment from 30 to 40 is drawn.
    EXPECT_EQ(lit_pixels().size(), 11u);
    EXPECT_EQ(screen_pixel(30, 10), 1);
    // Would be lit if the points on either side of the NaN were joined to each other.
    EXPECT_EQ(screen_pixel(20, 10), 0);
}

TEST_F(DrawingTest, OffScreenPixelsAreIgnored) {
    start_device(3);
    // The first three points miss the screen by one pixel at the left, right and bottom edges; the
    // last has the smallest 16-bit row.
    dpoint(-1, 5, 1);
    dpoint(640, 5, 1);
    dpoint(5, 400, 1);
    dpoint(5, -32768, 1);
    EXPECT_TRUE(lit_pixels().empty());
    dline(-5, 0, 5, 0, 1);
    // Of the columns -5 to 5 only 0 to 5 are on the screen.
    EXPECT_EQ(lit_pixels().size(), 6u);
}

// Only the low bits of a colour reach the screen: two on device 1, where 7 becomes 3, and one on
// devices 2 and 3, where 2 becomes 0 and 0x101 becomes 1.
TEST_F(DrawingTest, PixelColoursFollowTheMode) {
    struct {
        int32_t device_code;
        int16_t colour;
        int32_t value;
    } cases[] = {
        {1, 2, 2}, {1, 7, 3}, {2, 2, 0}, {2, 3, 1}, {3, 2, 0}, {3, 0x101, 1},
    };
    for (const auto &c : cases) {
        start_device(c.device_code);
        dpoint(3, 4, c.colour);
        EXPECT_EQ(screen_pixel(3, 4), c.value)
            << "device " << c.device_code << " colour " << c.colour;
    }
}
