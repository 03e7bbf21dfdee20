// plots_test.cpp: geometry of the plot symbols and builders on the four-colour screen
#include "display/plots.h"

#include <map>
#include <utility>

#include "display/symbols.h"
#include "graphics/lumex.h"
#include "graphics/platform/platform.h"
#include "tests/display/display_fixture.h"

namespace {
using Pixels = std::map<std::pair<int, int>, int>;

// One expected line in pixels, in the direction it is drawn, and its colour.
struct Segment {
    int x1, y1, x2, y2, color;
};

struct GeometryCase {
    const char *name;
    // A plain function pointer accepts only lambdas without captures, so each case declares its
    // own inputs or uses constants of namespace scope.
    void (*draw)();
    std::vector<Segment> expected;
};

// The four-colour screen, so that the two colours of a cross can be told apart; the window
// -15..15 x -7.5..7.5 on the viewport 0..300 x 0..150 puts world (x, y) on the pixel
// (10 x + 150.5, 10 y + 75.5), truncated.
class PlotBuilders : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        // The base SetUp clears the device state, so the device, viewport and window are set after
        // it, and in this order.
        use_device(1);
        limit(0, 0, 300, 150);
        world(-15.0f, -7.5f, 15.0f, 7.5f);
    }
};

Pixels lit_pixels() {
    Pixels pixels;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            // The colour is stored as well as the position, so a line in the wrong colour fails
            // the comparison too.
            if (screen_pixel(x, y) != 0) pixels[{x, y}] = screen_pixel(x, y);
        }
    }
    return pixels;
}

Pixels pixels_of(const std::vector<Segment> &segments) {
    Pixels pixels;
    for (const Segment &s : segments) {
        // Each segment gets a picture of its own, and a later segment overwrites the colour of
        // shared pixels, as drawing on the screen does. Where the arms of a cross meet at (150,
        // 75), the second arm's colour remains.
        Picture picture;
        line(picture, s.x1, s.y1, s.x2, s.y2);
        for (int at = 0; at < kScreenWidth * kScreenHeight; ++at) {
            // The picture is stored row by row: with rows of 640, index 48150 is 75 * 640 + 150,
            // the pixel (150, 75).
            if (picture.on[at]) pixels[{at % kScreenWidth, at / kScreenWidth}] = s.color;
        }
    }
    return pixels;
}

const float kOne = 1.0f, kZero = 0.0f;

void cross_at_origin(float sig1, float sig3, float ang, float scale) {
    const float x = 0.0f, y = 0.0f;
    // The range 0, 1 draws the single point, with colour 1 for the major arm and 2 for the minor.
    // At scale 0.25 a stress of 4 reaches 1 unit to each side of the centre, which is 10 pixels,
    // and -2 reaches half a unit, its sign dropped.
    psvec1(&x, &y, &sig1, &sig3, &ang, scale, 0, 1, 1, 2);
}

void failure_cross(float ratio, float fang) {
    // The stresses are fixed, so only the ratio and the angle decide whether the cross appears and
    // in which colour; both arms share it.
    const float x = 0.0f, y = 0.0f, sig1 = 4.0f, sig3 = -2.0f, ang = 0.0f;
    psvec2(&x, &y, &sig1, &sig3, &ang, &ratio, &fang, 0.25f, 0, 1, 1, 2);
}

// Major arm from (0, -1) to (0, 1) and minor arm from (0.5, 0) to (-0.5, 0), as pixels.
std::vector<Segment> failure_arms(int color) {
    return {{150, 65, 150, 85, color}, {155, 75, 145, 75, color}};
}
}  // namespace

TEST_F(PlotBuilders, LinesLandOnTheirPixelsInTheirDirection) {
    // In the first case x = 2 falls on 10 * 2 + 150.5, pixel 170, and y = 3 -/+ 0.5 on 100.5 and
    // 110.5, pixels 100 and 110. The sign of r makes no difference, and r = 0 still leaves one
    // pixel.
    const GeometryCase cases[] = {
        {"psmag with a negative r",
         [] { psmag(2.0f, 3.0f, -0.5f, 1.0f, 0.0f, 1); },
         {{170, 100, 170, 110, 1}}},
        {"psmag with a positive r",
         [] { psmag(2.0f, 3.0f, 0.5f, 1.0f, 0.0f, 3); },
         {{170, 100, 170, 110, 3}}},
        {"psmag with r = 0",
         [] { psmag(2.0f, 3.0f, 0.0f, 1.0f, 0.0f, 1); },
         {{170, 105, 170, 105, 1}}},
        {"psfail picks icol2 for a non-zero flag",
         [] { psfail(2.0f, 3.0f, 0.5f, 0.0f, 1.0f, 1, 2, 1); },
         {{165, 105, 175, 105, 2}}},
        {"segvec, normal (0, 1): horizontal, right to left",
         [] {
             // segvec takes the normal's y component before its x component, so kOne, kZero stand
             // for the normal (0, 1). The element reaches half its length to each side: from x = 2
             // to x = 0, pixels 170 to 150.
             const float x = 1.0f, y = 1.0f, length = 2.0f;
             segvec(&x, &y, &length, &kOne, &kZero, 1, 1);
         },
         {{170, 85, 150, 85, 1}}},
        {"segvec, normal (1, 0): vertical, top to bottom",
         [] {
             const float x = 1.0f, y = 1.0f, length = 2.0f;
             segvec(&x, &y, &length, &kZero, &kOne, 1, 1);
         },
         {{160, 75, 160, 95, 1}}},
        {"segvec draws an oblique element from its end to its start",
         [] {
             // Half the length is 0.5, so the line starts at (0.5 * 0.8, 0.5 * 0.6) = (0.4, 0.3),
             // pixel (154, 78), and ends at (-0.4, -0.3), pixel (146, 72).
             const float x = 0.0f, y = 0.0f, length = 1.0f, ny = 0.8f, nx = -0.6f;
             segvec(&x, &y, &length, &ny, &nx, 1, 1);
         },
         {{154, 78, 146, 72, 1}}},
        {"segvec with a negative length draws its size",
         [] {
             const float x = 1.0f, y = 1.0f, length = -2.0f;
             segvec(&x, &y, &length, &kOne, &kZero, 1, 1);
         },
         {{170, 85, 150, 85, 1}}},
        {"segvec with n = 0",
         [] {
             const float x = 1.0f, y = 1.0f, length = 2.0f;
             segvec(&x, &y, &length, &kOne, &kZero, 0, 1);
         },
         {}},
        {"psvec1, ang 0: major arm along y, minor along x",
         [] { cross_at_origin(4.0f, -2.0f, 0.0f, 0.25f); },
         {{150, 65, 150, 85, 1}, {155, 75, 145, 75, 2}}},
        {"psvec1, ang pi/2: major arm along x, minor along y",
         [] { cross_at_origin(4.0f, -2.0f, 1.5707964f, 0.25f); },
         {{140, 75, 160, 75, 1}, {150, 70, 150, 80, 2}}},
        {"psvec1, zero stresses: one pixel, drawn twice",
         [] { cross_at_origin(0.0f, 0.0f, 0.3f, 0.25f); },
         {{150, 75, 150, 75, 2}}},
        {"psvec1 draws points nskip+1 .. nlast only",
         [] {
             // With nskip 1 and nlast 2 only the middle point is drawn. The outer two would light
             // columns around 50 and 250, so a range off by one shows at once.
             const float x[3] = {-10.0f, 0.0f, 10.0f}, y[3] = {0.0f, 0.0f, 0.0f};
             const float sig1[3] = {4.0f, 4.0f, 4.0f}, sig3[3] = {0.0f, 0.0f, 0.0f};
             const float ang[3] = {0.0f, 0.0f, 0.0f};
             psvec1(x, y, sig1, sig3, ang, 0.25f, 1, 2, 1, 2);
         },
         {{150, 65, 150, 85, 1}, {150, 75, 150, 75, 2}}},
        {"psvec1 with nskip = nlast",
         [] {
             const float x = 0.0f, y = 0.0f, sig = 4.0f, ang = 0.0f;
             psvec1(&x, &y, &sig, &sig, &ang, 0.25f, 1, 1, 1, 2);
         },
         {}},
        {"psvec2, ratio 1.0 has failed; angle 89.9 is shear", [] { failure_cross(1.0f, 89.9f); },
         failure_arms(1)},
        {"psvec2, ratio 1.0000001 has not failed", [] { failure_cross(1.0000001f, 45.0f); }, {}},
        {"psvec2, ratio 0.0 (no assessment) counts as failed; angle 90.0 is tension",
         [] { failure_cross(0.0f, 90.0f); }, failure_arms(2)},
        {"psvec2 with nskip = nlast",
         [] {
             // A ratio of 0.5 counts as failed and would be drawn, so the blank screen can only
             // come from the empty range.
             const float x = 0.0f, y = 0.0f, sig = 4.0f, ang = 0.0f, ratio = 0.5f, fang = 10.0f;
             psvec2(&x, &y, &sig, &sig, &ang, &ratio, &fang, 0.25f, 1, 1, 1, 2);
         },
         {}},
    };
    for (const GeometryCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Only the pixels are cleared between cases; the device, viewport and window chosen in
        // SetUp serve all of them.
        vclear();
        c.draw();
        // Comparing the whole maps catches stray pixels as well as missing ones.
        EXPECT_EQ(lit_pixels(), pixels_of(c.expected));
    }
}
