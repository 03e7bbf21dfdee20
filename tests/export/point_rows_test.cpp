// point_rows_test.cpp: bearings in one convention, the rebuilt tensor, element ends, failure
#include "rokaexport/point_rows.h"

#include <gtest/gtest.h>

#include <cmath>

#include "rokaexport/output_table.h"
#include "tests/export/export_support.h"

namespace {
const double kPi = std::acos(-1.0);

// A one-element, one-pass-or-two result holding a single stress state.
ResultSet one_point(ElementValues element, float stress_1, float stress_3, float stress_dir,
                    int32_t last_pass) {
    ResultSet results;
    results.last_pass = last_pass;
    results.element_count = 1;
    results.elements = {element};
    for (int32_t pass = 0; pass <= last_pass; ++pass) {
        results.points.push_back({0.0f, static_cast<float>(pass), stress_1, stress_3, stress_dir,
                                  0.0f, 0.0f, 0.0f, 0.0f});
    }
    return results;
}
}  // namespace

// At pass 0 the stored angle is in the element's frame: pi/2 puts sigma1 along the element
// (its bearing is that of the chord from start to end), 0 along its normal. Later passes store
// a global bearing.
TEST(Bearings, ElementFrameAtPassZeroGlobalLater) {
    struct Case {
        const char *element;
        ElementValues values;  // length, normal y, normal x
        double chord_bearing;  // of (norm_y, -norm_x), reduced to [0, 180)
        double normal_bearing;
    };
    const float s = static_cast<float>(std::sqrt(0.5));
    const Case cases[] = {
        {"along +x, normal +y", {2.0f, 1.0f, 0.0f}, 90.0, 0.0},
        {"along -y, normal +x", {2.0f, 0.0f, 1.0f}, 0.0, 90.0},
        {"along -x, normal -y", {2.0f, -1.0f, 0.0f}, 90.0, 0.0},
        {"normal at bearing 45", {2.0f, s, s}, 135.0, 45.0},
        {"normal at bearing -30", {2.0f, 0.8660254f, -0.5f}, 60.0, 150.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.element);
        for (float dir : {static_cast<float>(kPi / 2), -static_cast<float>(kPi / 2)}) {
            const ResultSet along = one_point(c.values, 10.0f, 1.0f, dir, 0);
            EXPECT_NEAR(point_rows(along)[0].sigma1_bearing_deg, c.chord_bearing, 1e-4);
        }
        const ResultSet normal = one_point(c.values, 10.0f, 1.0f, 0.0f, 1);
        const std::vector<PointRow> rows = point_rows(normal);
        EXPECT_NEAR(rows[0].sigma1_bearing_deg, c.normal_bearing, 1e-4);
        // Pass 1 of the same file: the angle is a bearing already, whatever the element.
        EXPECT_NEAR(rows[1].sigma1_bearing_deg, 0.0, 1e-4);
    }
}

TEST(Bearings, ReducedToHalfTurn) {
    const struct {
        double dir_x, dir_y, bearing;
    } cases[] = {{0.0, 1.0, 0.0},
                 {0.0, -1.0, 0.0},
                 {1.0, 0.0, 90.0},
                 {-1.0, 0.0, 90.0},
                 {-1.0, 1.0, 135.0},
                 {1.0, -1.0, 135.0},
                 {-1e-300, 1.0, 0.0},  // a hair below 0 rounds to 0,
                                       // never to 180
                 {1e-10, -1.0, 0.0}};  // nor does a hair below 180
    for (const auto &c : cases) {
        const float bearing = axis_bearing_deg(c.dir_x, c.dir_y);
        EXPECT_NEAR(bearing, c.bearing, 1e-5) << c.dir_x << ", " << c.dir_y;
        EXPECT_GE(bearing, 0.0f);
        EXPECT_LT(bearing, 180.0f);
    }
}

// The rebuilt tensor has sigma1 and sigma3 as eigenvalues, sigma1 along the stored direction.
// The cases are the engine's own stress states: uniaxial along x and y, pure shear (T > 0
// gives a direction of pi/4), and tension.
TEST(Tensor, HasThePrincipalValuesAndDirection) {
    const struct {
        float s1, s3, dir, xx, yy, xy;
    } cases[] = {
        {10.0f, 0.0f, static_cast<float>(kPi / 2), 10.0f, 0.0f, 0.0f},
        {10.0f, 0.0f, 0.0f, 0.0f, 10.0f, 0.0f},
        {5.0f, -5.0f, static_cast<float>(kPi / 4), 0.0f, 0.0f, 5.0f},
        {-2.0f, -8.0f, -static_cast<float>(kPi / 4), -5.0f, -5.0f, -3.0f},
    };
    const ElementValues element{1.0f, 1.0f, 0.0f};
    for (const auto &c : cases) {
        const PointRow row = point_rows(one_point(element, c.s1, c.s3, c.dir, 1))[1];
        EXPECT_NEAR(row.sigma_xx, c.xx, 1e-5) << c.s1 << " " << c.s3 << " " << c.dir;
        EXPECT_NEAR(row.sigma_yy, c.yy, 1e-5);
        EXPECT_NEAR(row.tau_xy, c.xy, 1e-5);
    }
    // A general state at pass 0 in an inclined element: trace, determinant and eigenvector.
    const ElementValues inclined{1.0f, 0.6f, -0.8f};
    const PointRow row = point_rows(one_point(inclined, 7.0f, 2.0f, 0.4f, 0))[0];
    EXPECT_NEAR(row.sigma_xx + row.sigma_yy, 9.0, 1e-5);
    EXPECT_NEAR(row.sigma_xx * row.sigma_yy - row.tau_xy * row.tau_xy, 14.0, 1e-4);
    const double bearing = row.sigma1_bearing_deg * kPi / 180.0;
    const double dx = std::sin(bearing), dy = std::cos(bearing);
    EXPECT_NEAR(row.sigma_xx * dx + row.tau_xy * dy, 7.0 * dx, 1e-5);
    EXPECT_NEAR(row.tau_xy * dx + row.sigma_yy * dy, 7.0 * dy, 1e-5);
    EXPECT_NEAR(row.sigma1_dir_x, dx, 1e-6);
    EXPECT_NEAR(row.sigma1_dir_y, dy, 1e-6);
}

// The ends lie half a length either side of the midpoint, the normal to the left of travel.
TEST(ElementEnds, RebuiltFromMidpointLengthAndNormal) {
    const ResultSet results = sample_results(7, 0, false);
    for (const ElementRow &row : element_rows(results)) {
        const double dx = row.end_x - row.start_x, dy = row.end_y - row.start_y;
        EXPECT_NEAR(std::hypot(dx, dy), row.length, 1e-5);
        EXPECT_NEAR(0.5 * (row.start_x + row.end_x), row.mid_x, 1e-6);
        EXPECT_NEAR(0.5 * (row.start_y + row.end_y), row.mid_y, 1e-6);
        // normal = (-dy, dx) / L
        EXPECT_NEAR(row.normal_x, -dy / row.length, 1e-5);
        EXPECT_NEAR(row.normal_y, dx / row.length, 1e-5);
    }
    // On the sample circle each element's end is the next element's start.
    const std::vector<ElementRow> rows = element_rows(results);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        EXPECT_NEAR(rows[i].end_x, rows[i + 1].start_x, 1e-5);
        EXPECT_NEAR(rows[i].end_y, rows[i + 1].start_y, 1e-5);
    }
}

TEST(Failure, NoneWithoutAssessment) {
    EXPECT_TRUE(failure_assessed(sample_results(3, 2, true)));
    // Every ratio 0.0 (UCS of 0): no point is reported as failed.
    const ResultSet unassessed = sample_results(3, 2, false);
    EXPECT_FALSE(failure_assessed(unassessed));
    for (const PointRow &row : point_rows(unassessed)) EXPECT_EQ(row.failure, FailureKind::kNone);
}

// The file tells an assessment by any ratio or angle other than 0, in any pass.
TEST(Failure, AssessedWhenAnyPointOfAnyPassHoldsARatioOrAnAngle) {
    const struct {
        const char *file;
        int32_t point;  // the one point set, or -1 for none
        float ratio, angle;
        bool assessed;
    } cases[] = {
        {"zeros only", -1, 0.0f, 0.0f, false},
        {"ratios of -0", -1, -0.0f, 0.0f, false},
        {"every ratio -0, failed in tension", -1, -0.0f, 90.0f, true},
        {"one angle in the last pass", 11, 0.0f, 20.0f, true},
        {"one ratio in pass 1 only", 5, 2.5f, 0.0f, true},
    };
    for (const auto &c : cases) {
        ResultSet results = sample_results(4, 2, false);
        for (size_t k = 0; k < results.points.size(); ++k) {
            if (c.point >= 0 && k != static_cast<size_t>(c.point)) continue;
            results.points[k].strength_ratio = c.ratio;
            results.points[k].fail_angle = c.angle;
        }
        EXPECT_EQ(failure_assessed(results), c.assessed) << c.file;
    }
}

TEST(Distance, FromTheElementMidpoint) {
    const ResultSet results = sample_results(5, 3, false);
    for (const PointRow &row : point_rows(results)) {
        EXPECT_NEAR(row.distance, 0.5 * row.pass, 1e-5) << row.pass << " " << row.element;
    }
}

TEST(Tables, ARealThatIsNotFiniteIsAnErrorNamingItsColumnAndRow) {
    Table table;
    table.names = {"pass", "sigma1", "failure"};
    const Cell pass{Cell::Kind::kInteger, 0.0f, 1, nullptr};
    const Cell none{Cell::Kind::kText, 0.0f, 0, "none"};
    table.rows = {{pass, {Cell::Kind::kReal, 2.5f, 0, nullptr}, none},
                  {pass, {Cell::Kind::kReal, -1.0f, 0, nullptr}, none}};
    EXPECT_TRUE(non_finite_cell(table).ok());
    table.rows[1][1].real = -HUGE_VALF;
    const Status status = non_finite_cell(table);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "column sigma1 of row 2 is not finite (-inf)");
}
