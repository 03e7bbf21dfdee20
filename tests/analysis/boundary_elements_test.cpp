// boundary_elements_test.cpp: straight and elliptical segments divided into elements
#include "analysis/boundary_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "tests/analysis/analysis_support.h"

namespace {
// Four-figure values are given, so points and lengths are compared to 1e-4.
constexpr float kFigures = 1.0e-4f;

struct Point {
    float x, y;
};

class BoundaryElements : public AnalysisTest {
  protected:
    void SetUp() override {
        AnalysisTest::SetUp();
        control.pi = std::atan(1.0f) * 4.0f;
    }
    // Sets the segment record as the reader leaves it before a generator runs.
    void segment(int32_t count, float v1, float v2, float v3, float v4, float radius = 0.0f,
                 float ratio = 0.0f, float incl = 0.0f) {
        control.seg_count = count;
        control.seg_count_real = static_cast<float>(count);
        control.seg_done = 0;
        control.seg_done_real = 0.0f;
        control.seg_v1 = v1;
        control.seg_v2 = v2;
        control.seg_v3 = v3;
        control.seg_v4 = v4;
        control.seg_radius = radius;
        control.seg_ratio = ratio;
        control.seg_incl = incl;
    }
    static Point start(int32_t element) {
        return {model.start_x[element - 1], model.start_y[element - 1]};
    }
    static Point end(int32_t element) {
        return {model.end_x[element - 1], model.end_y[element - 1]};
    }
    static Point normal(int32_t element) {
        return {model.norm_x[element - 1], model.norm_y[element - 1]};
    }
    static Point mid(int32_t element) {
        return {model.point_x[element - 1], model.point_y[element - 1]};
    }
    static float length(int32_t element) { return model.elem_len[element - 1]; }

    // What holds for every element: midpoint, chord length, unit normal to the left.
    static void expect_consistent_elements() {
        for (int32_t i = 1; i <= control.element_count; ++i) {
            SCOPED_TRACE(i);
            const float dx = end(i).x - start(i).x, dy = end(i).y - start(i).y;
            EXPECT_NEAR(mid(i).x, (start(i).x + end(i).x) / 2, 1e-5f);
            EXPECT_NEAR(mid(i).y, (start(i).y + end(i).y) / 2, 1e-5f);
            EXPECT_NEAR(length(i), std::hypot(dx, dy), 1e-5f);
            EXPECT_NEAR(normal(i).x, -dy / length(i), 1e-5f);
            EXPECT_NEAR(normal(i).y, dx / length(i), 1e-5f);
        }
    }
    // Sign of the normal against the direction from the centre to the midpoint, per element.
    static std::vector<int> outward_signs(Point centre) {
        std::vector<int> signs;
        for (int32_t i = 1; i <= control.element_count; ++i) {
            const float dot =
                normal(i).x * (mid(i).x - centre.x) + normal(i).y * (mid(i).y - centre.y);
            signs.push_back(dot > 0 ? 1 : -1);
        }
        return signs;
    }
};

#define EXPECT_POINT(actual, ex, ey)             \
    do {                                         \
        EXPECT_NEAR((actual).x, (ex), kFigures); \
        EXPECT_NEAR((actual).y, (ey), kFigures); \
    } while (0)

TEST_F(BoundaryElements, StraightSegmentInFourEqualParts) {
    segment(4, 0.0f, 0.0f, 4.0f, 0.0f);
    make_line_elements();
    ASSERT_EQ(control.element_count, 4);
    EXPECT_EQ(control.seg_done, 4);
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_FLOAT_EQ(length(i), 1.0f);
        EXPECT_POINT(normal(i), 0.0f, 1.0f);
        EXPECT_POINT(mid(i), i - 0.5f, 0.0f);
    }
    EXPECT_POINT(end(4), 4.0f, 0.0f);
    expect_consistent_elements();
}

TEST_F(BoundaryElements, SecondSegmentAppendsAfterTheFirst) {
    segment(2, 0.0f, 0.0f, 0.0f, 2.0f);
    make_line_elements();
    segment(3, 0.0f, 0.0f, 0.0f, 90.0f, 1.0f);
    make_arc_elements();
    ASSERT_EQ(control.element_count, 5);
    EXPECT_EQ(control.seg_done, 3);
    EXPECT_POINT(end(2), 0.0f, 2.0f);  // the straight elements are kept
    EXPECT_POINT(start(3), 0.0f, 1.0f);
    EXPECT_POINT(end(5), 1.0f, 0.0f);
    expect_consistent_elements();
}

TEST_F(BoundaryElements, HalfCircleFromNorthToSouth) {
    segment(12, 0.0f, 0.0f, 0.0f, 180.0f, 5.0f, 1.0f);
    make_arc_elements();
    ASSERT_EQ(control.element_count, 12);
    EXPECT_POINT(start(1), 0.0f, 5.0f);
    EXPECT_POINT(end(1), 1.2941f, 4.8296f);
    EXPECT_NEAR(length(1), 1.3053f, kFigures);
    EXPECT_POINT(normal(1), 0.1305f, 0.9914f);
    EXPECT_POINT(end(12), 0.0f, -5.0f);
    for (int32_t i = 2; i <= 12; ++i) EXPECT_NEAR(length(i), length(1), 1e-5f);
    EXPECT_EQ(outward_signs({0, 0}), std::vector<int>(12, 1));
    expect_consistent_elements();
}

TEST_F(BoundaryElements, HalfCircleFromSouthToNorthHasOutwardNormals) {
    segment(12, 0.0f, 0.0f, 180.0f, 360.0f, 5.0f, 1.0f);
    make_arc_elements();
    EXPECT_POINT(start(1), 0.0f, -5.0f);
    EXPECT_POINT(end(1), -1.2941f, -4.8296f);
    EXPECT_POINT(end(12), 0.0f, 5.0f);
    EXPECT_EQ(outward_signs({0, 0}), std::vector<int>(12, 1));
}

TEST_F(BoundaryElements, DecreasingBearingsRunOverBearingZeroWithInwardNormals) {
    segment(6, 1.0f, 2.0f, 90.0f, -90.0f, 3.0f, 2.0f);
    make_arc_elements();
    ASSERT_EQ(control.element_count, 6);
    EXPECT_POINT(start(1), 7.0f, 2.0f);
    EXPECT_POINT(end(3), 1.0f, 5.0f);  // bearing 0, halfway in eccentric angle
    EXPECT_POINT(start(4), 1.0f, 5.0f);
    EXPECT_POINT(end(6), -5.0f, 2.0f);
    EXPECT_EQ(outward_signs({1, 2}), std::vector<int>(6, -1));
    expect_consistent_elements();
}

TEST_F(BoundaryElements, ZeroRatioIsACircleAndIsStored) {
    segment(4, 0.0f, 0.0f, 0.0f, 90.0f, 2.0f, 0.0f);
    make_arc_elements();
    EXPECT_EQ(control.seg_ratio, 1.0f);
    for (int32_t i = 1; i <= 4; ++i) {
        EXPECT_NEAR(std::hypot(start(i).x, start(i).y), 2.0f, 1e-5f);
        EXPECT_NEAR(length(i), length(1), 1e-5f);
    }
}

TEST_F(BoundaryElements, InclinedEllipticalArc) {
    segment(4, 0.0f, 0.0f, -45.0f, 45.0f, 2.0f, 0.5f, 30.0f);
    make_arc_elements();
    ASSERT_EQ(control.element_count, 4);
    const Point points[] = {{-0.7256f, 0.7256f},
                            {-0.1296f, 1.4084f},
                            {0.4959f, 1.7697f},
                            {1.0082f, 1.7272f},
                            {1.2905f, 1.2905f}};
    const float lengths[] = {0.9063f, 0.7224f, 0.5141f, 0.5200f};
    for (int32_t i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_POINT(start(i), points[i - 1].x, points[i - 1].y);
        EXPECT_POINT(end(i), points[i].x, points[i].y);
        EXPECT_NEAR(length(i), lengths[i - 1], kFigures);
    }
    EXPECT_POINT(normal(1), -0.7534f, 0.6576f);
    expect_consistent_elements();
}
}  // namespace
