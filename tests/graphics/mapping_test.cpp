// mapping_test.cpp: viewport, world window, automatic window and the point mapping
#include <cmath>
#include <limits>

#include "tests/graphics/screen_fixture.h"

namespace {
using MappingTest = ScreenTest;

// The worked example: the points (0, 0) and (10, 5).
const float kPointsX[] = {0.0f, 10.0f};
const float kPointsY[] = {0.0f, 5.0f};

// A point in world coordinates and the pixel that wpixel() must give for it.
struct PixelCase {
    float x, y;
    int16_t ix, iy;
};

// A failed ASSERT leaves only this helper: the remaining cases are skipped, but the calling test
// goes on. The count must not exceed the length of the array.
void expect_pixels(const PixelCase *cases, int count) {
    for (int i = 0; i < count; ++i) {
        int16_t ix = -1, iy = -1;
        ASSERT_TRUE(wpixel(cases[i].x, cases[i].y, ix, iy)) << cases[i].x << ", " << cases[i].y;
        EXPECT_EQ(ix, cases[i].ix) << "x of " << cases[i].x << ", " << cases[i].y;
        EXPECT_EQ(iy, cases[i].iy) << "y of " << cases[i].x << ", " << cases[i].y;
    }
}

// Stores the window in the order x1, y1, x2, y2, the order in which world() takes it. wscale()
// also sets the map in device, so wpixel() can be used right after this call.
void wscale_points(const float *x, const float *y, int32_t n, float window[4]) {
    wscale(x, y, n, window[0], window[1], window[2], window[3]);
}
}  // namespace

// The maximum is returned before the minimum. With n = 0 the starting values come back, a maximum
// of -1.0E13 below a minimum of 1.0E13, and the 99s are still overwritten.
TEST_F(MappingTest, WmxmnExtremes) {
    const float falling[] = {3, 1, 2}, rising[] = {1, 2, 3}, single[] = {-7.5f};
    struct {
        const float *values;
        int32_t n;
        float max, min;
    } cases[] = {
        {falling, 3, 3, 1},
        {rising, 3, 3, 1},
        {single, 1, -7.5f, -7.5f},
        {rising, 0, -1.0E13f, 1.0E13f},
    };
    for (const auto &c : cases) {
        float amax = 99, amin = 99;
        wmxmn(c.values, amax, amin, c.n);
        EXPECT_EQ(amax, c.max) << "n = " << c.n;
        EXPECT_EQ(amin, c.min) << "n = " << c.n;
    }
}

TEST_F(MappingTest, WscaleWorkedExample) {
    start_device(3);
    float window[4] = {123, 456, 789, 0};  // overwritten
    wscale_points(kPointsX, kPointsY, 2, window);
    // The window is 18.4 wide and 11.5 high, a ratio of 1.6, with its centre at (5, 2.5), the
    // middle of the points.
    EXPECT_FLOAT_EQ(window[0], -4.2f);
    EXPECT_FLOAT_EQ(window[1], -3.25f);
    EXPECT_FLOAT_EQ(window[2], 14.2f);
    EXPECT_FLOAT_EQ(window[3], 8.25f);
    // The scales are 639 / 18.4 and 399 / 11.5 pixels per unit.
    EXPECT_NEAR(device.xscale, 34.72826, 5e-5);
    EXPECT_NEAR(device.yscale, 34.69565, 5e-5);
    // 4.2 x 34.72826 is 145.86 and 3.25 x 34.69565 is 112.76; both are truncated. A point is
    // rounded after the origin is added: x = 10 gives 347.28 + 145 = 492.28, so column 492.
    EXPECT_EQ(device.ixorg, 145);
    EXPECT_EQ(device.iyorg, 112);
    // The right and bottom edges land one pixel inside: the origin is truncated first.
    const PixelCase pixels[] = {
        {0, 0, 145, 112},
        {10, 5, 492, 285},
        {window[0], window[1], 0, 0},
        {window[2], window[3], 638, 398},
        {100, 100, 639, 399},
        {-100, -100, 0, 0},
    };
    expect_pixels(pixels, 6);
}

// Only the vertical map changes: 366 / 11.5 = 31.826, and 3.25 times that is 103.43, truncated to
// 103. The row of y = 5 is then 159.13 + 103, rounded to 262.
TEST_F(MappingTest, WscaleOnTheShorterViewport) {
    start_device(3);
    limit(0, 0, 639, 366);
    float window[4];
    wscale_points(kPointsX, kPointsY, 2, window);
    EXPECT_NEAR(device.yscale, 31.82609, 5e-5);
    EXPECT_EQ(device.iyorg, 103);
    const PixelCase pixels[] = {{0, 0, 145, 103}, {10, 5, 492, 262}};
    expect_pixels(pixels, 2);
}

// Without points the extremes keep the starting values of wmxmn(), so the window comes out
// reversed and about 3.7e13 wide. At that scale 1000 units are far less than a pixel, and both
// points land in the middle.
TEST_F(MappingTest, WscaleWithoutPointsMapsToTheMiddle) {
    start_device(3);
    float window[4];
    wscale_points(kPointsX, kPointsY, 0, window);
    EXPECT_NEAR(window[0], 1.84e13, 1e11);
    EXPECT_NEAR(window[2], -1.84e13, 1e11);
    const PixelCase pixels[] = {{0, 0, 319, 199}, {1000, -1000, 319, 199}};
    expect_pixels(pixels, 2);
}

TEST_F(MappingTest, BeforeWorldWorldIsPixels) {
    start_device(3);
    // The map is one pixel per unit with rounding to the nearest pixel: 10.2 gives 10 and 20.7
    // gives 21.
    const PixelCase pixels[] = {{10.2f, 20.7f, 10, 21}};
    expect_pixels(pixels, 1);
}

TEST_F(MappingTest, LimitAfterWorldOnlyMovesTheClamp) {
    start_device(3);
    float window[4];
    wscale_points(kPointsX, kPointsY, 2, window);
    // limit() leaves scale and origin alone. The point (10, 5) still maps to (492, 285) and is
    // then clamped to (400, 250), while (0, 0) stays at (145, 112).
    limit(100, 100, 400, 250);
    const PixelCase pixels[] = {{0, 0, 145, 112}, {10, 5, 400, 250}, {-100, -100, 100, 100}};
    expect_pixels(pixels, 3);
}

TEST_F(MappingTest, ReversedLimitClampsEveryXToTheFirstColumn) {
    start_device(3);
    float window[4];
    wscale_points(kPointsX, kPointsY, 2, window);
    // Here ixmin is 500 and ixmax 200. The point x = 100 is first brought down to 200 and then up
    // to 500; x = 0 at column 145 passes the first test and is raised by the second.
    limit(500, 0, 200, 399);
    // The test against ixmin comes last, so it wins.
    const PixelCase pixels[] = {{-100, 0, 500, 112}, {0, 0, 500, 112}, {100, 0, 500, 112}};
    expect_pixels(pixels, 3);
}

TEST_F(MappingTest, ValuesBeyondSixteenBitsAndInfinitiesClampToTheNearerEdge) {
    start_device(3);
    float window[4];
    wscale_points(kPointsX, kPointsY, 2, window);
    const float inf = std::numeric_limits<float>::infinity();
    // 1.0e6 lands near column 34.7 million, too large for 16 bits, and 1.0e30 exceeds even 64-bit
    // integers. The clamp therefore has to come before the conversion to an integer.
    const PixelCase pixels[] = {
        {1.0e6f, -1.0e6f, 639, 0},
        {-1.0e30f, 1.0e30f, 0, 399},
        {inf, -inf, 639, 0},
        {-inf, inf, 0, 399},
    };
    expect_pixels(pixels, 4);
    // A reversed window: +infinity lies beyond the left edge.
    world(window[2], window[3], window[0], window[1]);
    const PixelCase reversed[] = {{inf, inf, 0, 0}, {-inf, -inf, 639, 399}};
    expect_pixels(reversed, 2);
}

TEST_F(MappingTest, NaNPointHasNoPixel) {
    start_device(3);
    float window[4];
    wscale_points(kPointsX, kPointsY, 2, window);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The values 7 and 8 must survive: on a NaN, wpixel() returns false and leaves both outputs as
    // they were, so a caller has to test the result before using them.
    int16_t ix = 7, iy = 8;
    EXPECT_FALSE(wpixel(nan, 1.0f, ix, iy));
    EXPECT_FALSE(wpixel(1.0f, nan, ix, iy));
    EXPECT_EQ(ix, 7);
    EXPECT_EQ(iy, 8);
}

TEST_F(MappingTest, WindowsWithoutAMapDrawNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In order: no width, no height, an infinite right edge, an infinite left edge, a NaN edge,
    // and a width so small that 639 / 1e-40 exceeds the largest float, about 3.4e38.
    struct {
        float x1, y1, x2, y2;
    } windows[] = {
        {2, 0, 2, 5},    {0, 3, 5, 3},   {0, 0, inf, 5},
        {-inf, 0, 5, 5}, {0, nan, 5, 5}, {0, 0, 1e-40f, 5},  // the scale overflows a float
    };
    const float x[] = {0, 1, 2}, y[] = {0, 1, 2};
    for (const auto &w : windows) {
        start_device(3);
        world(w.x1, w.y1, w.x2, w.y2);
        EXPECT_TRUE(device.no_map);
        wvec(x, y, 3, 1);
        EXPECT_TRUE(lit_pixels().empty()) << w.x1 << " " << w.y1 << " " << w.x2 << " " << w.y2;
        // A window with a map brings drawing back.
        world(0, 0, 2, 2);
        wvec(x, y, 3, 1);
        EXPECT_FALSE(lit_pixels().empty());
    }
}

TEST_F(MappingTest, CoincidentPointsGiveNoMap) {
    start_device(3);
    // Both ranges are zero, so the window has no size and no scale can be formed from it.
    const float x[] = {4, 4, 4}, y[] = {-1, -1, -1};
    float window[4];
    wscale_points(x, y, 3, window);
    EXPECT_TRUE(device.no_map);
    wvec(x, y, 3, 1);
    EXPECT_TRUE(lit_pixels().empty());
}

TEST_F(MappingTest, MineCoordinatesMapLikeTheSameModelAtTheOrigin) {
    // 16-bit origins overflow here (about -52,000 columns); the pixels must not move.
    start_device(3);
    limit(0, 0, 639, 366);
    const float near_x[] = {0, 10, 3, 7.5f}, near_y[] = {0, 5, 4, 1};
    float far_x[4], far_y[4];
    for (int i = 0; i < 4; ++i) {
        far_x[i] = near_x[i] + 1500.0f;
        far_y[i] = near_y[i] + 2400.0f;
    }
    float window[4];
    int16_t near_pixels[4][2], far_pixels[4][2];
    wscale_points(near_x, near_y, 4, window);
    // These pixels must be read before the next wscale_points(), which replaces the map in device.
    for (int i = 0; i < 4; ++i) wpixel(near_x[i], near_y[i], near_pixels[i][0], near_pixels[i][1]);
    wscale_points(far_x, far_y, 4, window);
    // Makes sure the case really leaves the 16-bit range: the left edge is near 1495.8, and 1495.8
    // x 34.728 is about 51,946.
    EXPECT_LT(device.ixorg, -32768);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(wpixel(far_x[i], far_y[i], far_pixels[i][0], far_pixels[i][1]));
        // Origins truncate toward zero: the positive one loses up to a pixel, the negative
        // one gains up to a pixel, so the two models may lie up to two pixels apart.
        EXPECT_NEAR(far_pixels[i][0], near_pixels[i][0], 2) << "point " << i;
        EXPECT_NEAR(far_pixels[i][1], near_pixels[i][1], 2) << "point " << i;
    }
}

TEST_F(MappingTest, OriginUsesTheStoredScaleInWidePrecision) {
    // Symmetric window of half-height 0.3713 on rows 0..366: the stored 32-bit yscale is a
    // little below 366 / 0.7426, so yscale x 0.3713 is 182.99999... and truncates to 182;
    // a float-only product rounds to 183 first.
    start_device(3);
    limit(0, 0, 639, 366);
    const float h = 0.3713f;
    world(-1.6f * h, -h, 1.6f * h, h);
    // Checks the premise: if this product reached 183, the next line could not tell wide precision
    // from float-only arithmetic.
    EXPECT_LT(static_cast<double>(device.yscale) * h, 183.0);
    EXPECT_EQ(device.iyorg, 182);
}
