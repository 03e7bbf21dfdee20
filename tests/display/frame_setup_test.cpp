// frame_setup_test.cpp: viewport, window and title position chosen by SELPIC
#include "display/frame_setup.h"

#include "graphics/lumex.h"
#include "graphics/platform/platform.h"
#include "tests/display/display_fixture.h"

namespace {
// Checks what SELPIC chooses for a frame: the viewport on the device, the world window, and the
// row and column of the title. A case gives a layout and a quarter of the screen, and layout 1
// takes the full rectangle in its place. The model's two points repeat the x and y arrays, so
// window_for derives the expected window from the same extent.
struct FrameCase {
    int32_t layout;
    int32_t quarter[4];
    int32_t itrow, itcol;
};

class FrameSetup : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The device is selected after the base SetUp, which resets the device state and would
        // undo the choice.
        use_device(3);
    }
};
}  // namespace

TEST_F(FrameSetup, ViewportWindowAndTitlePosition) {
    const int32_t full[4] = {0, 0, 639, 366};
    const FrameCase cases[] = {
        {0, {0, 0, 319, 183}, 0, 0},    {0, {320, 0, 639, 183}, 0, 40},
        {0, {0, 184, 319, 366}, 11, 0}, {0, {320, 184, 639, 366}, 11, 40},
        {1, {0, 184, 319, 366}, 0, 0},  {0, {0, 95, 319, 366}, 12, 0},
        {0, {0, 103, 319, 366}, 6, 0},
    };
    ResultModel points;
    points.points = {{0, 0, 0, 0, 0, 0, 0, 0, 0}, {10, 5, 0, 0, 0, 0, 0, 0, 0}};
    const float x[2] = {0.0f, 10.0f}, y[2] = {0.0f, 5.0f};
    for (const FrameCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << c.layout << ", top " << c.quarter[1]);
        vclear();
        // One lit pixel at row 390, below the lowest viewport edge at 366, reveals whether SELPIC
        // blanked the whole screen or left it alone.
        dline(630, 390, 630, 390, 1);
        float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        // No case expects -1, so an output that SELPIC fails to set is noticed.
        int32_t itrow = -1, itcol = -1;
        SELPIC(c.layout, full, c.quarter, x, y, 2, xmin, ymin, xmax, ymax, itrow, itcol);
        EXPECT_EQ(itrow, c.itrow);
        EXPECT_EQ(itcol, c.itcol);
        const int32_t *used = c.layout == 1 ? full : c.quarter;
        EXPECT_EQ(device.ixmin, used[0]);
        EXPECT_EQ(device.iymin, used[1]);
        EXPECT_EQ(device.ixmax, used[2]);
        EXPECT_EQ(device.iymax, used[3]);
        Map expected = window_for(points, Rect{used[0], used[1], used[2], used[3]});
        EXPECT_EQ(xmin, expected.xmin);
        EXPECT_EQ(ymin, expected.ymin);
        EXPECT_EQ(xmax, expected.xmax);
        EXPECT_EQ(ymax, expected.ymax);
        EXPECT_EQ(screen_pixel(630, 390), c.layout == 1 ? 0 : 1)
            << "only the single-frame layout blanks the screen";
    }
}
