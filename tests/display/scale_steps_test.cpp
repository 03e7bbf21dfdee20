// scale_steps_test.cpp: displaced positions and the stress scale
#include "display/scale_steps.h"

#include <cmath>

#include "tests/display/display_fixture.h"

namespace {
using ScaleSteps = DisplayTest;

const float kX[3] = {1.0f, -2.5f, 1.0e3f};
const float kY[3] = {0.1f, 7.0f, -3.0e-3f};
const float kDx[3] = {0.01f, -0.3f, 2.5e-4f};
const float kDy[3] = {-0.02f, 0.7f, 1.0e-5f};
}  // namespace

// A step of 0 must leave the positions exactly as copied, while two steps of 1 must move them
// twice.
TEST_F(ScaleSteps, StepsAddToWhereThePositionsAre) {
    float xd[3], yd[3];
    wscopy(kX, kY, xd, yd, 3);
    wsincr(kDx, kDy, xd, yd, 1.0f, 3, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(xd[i], kX[i]);
        EXPECT_EQ(yd[i], kY[i]);
    }
    wsincr(kDx, kDy, xd, yd, 1.0f, 3, 1);
    wsincr(kDx, kDy, xd, yd, 1.0f, 3, 1);
    for (int i = 0; i < 3; ++i) {
        float once = kX[i] + kDx[i];
        // Each step is rounded to float before the next, so the exact comparison repeats that
        // order instead of adding twice the displacement at once.
        EXPECT_EQ(xd[i], static_cast<float>(once + static_cast<double>(kDx[i])))
            << "the second step starts from the first";
    }
    // Factor 2 with step -1 takes back both steps; rounding on the way allows only a near match.
    wsincr(kDx, kDy, xd, yd, 2.0f, 3, -1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(xd[i], kX[i], 1.0e-6 * std::fabs(kX[i]) + 1.0e-7);
        EXPECT_NEAR(yd[i], kY[i], 1.0e-6 * std::fabs(kY[i]) + 1.0e-7);
    }
}

TEST_F(ScaleSteps, CountsBelowOneTouchNothing) {
    float xd[1] = {5.0f}, yd[1] = {6.0f};
    wscopy(kX, kY, xd, yd, 0);
    wsincr(kDx, kDy, xd, yd, 1.0f, -1, 1);
    EXPECT_EQ(xd[0], 5.0f);
    EXPECT_EQ(yd[0], 6.0f);
}

// Scale is height x fraction / largest value: 10 x 0.1 / 4 = 0.25. The largest value is signed, so
// -4 wins over -8 and gives -0.25.
TEST_F(ScaleSteps, StressScaleFromWindowHeightFractionAndLargestValue) {
    struct Case {
        std::vector<float> values;
        float ymax, ymin, frac, scale;
    };
    const Case cases[] = {
        {{1.0f, 4.0f, -9.0f}, 10.0f, 0.0f, 0.1f, 0.25f},
        {{-4.0f, -8.0f}, 7.0f, -3.0f, 0.1f, -0.25f},  // crosses keep their size: |scale x stress|
        {{0.0f, -3.0f, 0.0f}, 10.0f, 0.0f, 0.1f, 0.0f},  // no largest value to divide by
    };
    for (const Case &c : cases) {
        // The odd starting value shows that a scale of 0 is really stored.
        float scale = -99.0f;
        vscale(c.values.data(), c.ymax, c.ymin, scale, c.frac,
               static_cast<int32_t>(c.values.size()));
        EXPECT_FLOAT_EQ(scale, c.scale);
    }
}
