// map_accuracy_test.cpp: the map against Kirsch's solution, the Hoek-Brown formula at every
// point, and roka's own pass 0 at the element midpoints
#include <cmath>
#include <vector>

#include "common/failure_kind.h"
#include "tests/map/map_support.h"
#include "tests/support/closed_forms.h"
#include "tests/support/error_measure.h"

namespace {
// Hoek-Brown strength factor of (s1, s3) written out from the criterion, for s1 > 0:
// sigma1 = sigma3 + sqrt(m ucs sigma3 + s ucs^2) against s1 in shear, sigma_t / s3 in tension.
double hoek_brown_factor(double s1, double s3, double ucs, double m, double s) {
    const double tensile = 0.5 * ucs * (m - std::sqrt(m * m + 4.0 * s));
    if (s3 <= tensile) return tensile / s3;
    return (s3 + std::sqrt(m * ucs * s3 + s * ucs * ucs)) / std::fmax(s1, 1e-4);
}

// Largest change of the strength factor `ratio` of (s1, s3) per unit change of either stress,
// with the constants of `rock`.
double strength_slope(const RockStrength &rock, double s1, double s3, double ratio) {
    const double ucs = rock.ucs, m = rock.mb, s = rock.s;
    const double tensile = 0.5 * ucs * (m - std::sqrt(m * m + 4.0 * s));
    if (s3 <= tensile || s1 < 0.0) return std::fabs(ratio / s3);
    const double root = std::sqrt(m * ucs * s3 + s * ucs * ucs);
    return std::fmax((1.0 + m * ucs / (2.0 * root)) / std::fabs(s1), std::fabs(ratio / s1));
}

void principal(double xx, double yy, double xy, double *s1, double *s3) {
    const double mean = 0.5 * (xx + yy);
    const double radius = std::hypot(0.5 * (xx - yy), xy);
    *s1 = mean + radius;
    *s3 = mean - radius;
}
}  // namespace

TEST_F(MapTest, GridMatchesKirschBeyondOneElementLength) {
    // 40 elements, field (5, 10). From r = 1.5 out, sigma1 and sigma3 are within 1.3 % of their
    // largest exact value: the accuracy table gives 1.21 % for the points of pass 1 (r = 1.5 on
    // the element normals); grid points between the normals fare a little worse. Between one
    // element length (r = 1.157) and 1.5 the constant elements are less accurate: 2.5 %. The
    // strength factor, steeper than its stresses near sigma3 = 0, within 2 %. Measured: 1.24 %,
    // 1.68 % and 1.69 %.
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    const MapGrid grid = make_grid(MapWindow{-3.0, 3.0, -3.0, 3.0}, 121, 121, model.segments);
    const MapField field = evaluated_map(model, grid, 0);
    ErrorMeasure inner_stress, outer_stress, outer_strength;
    int32_t inner_points = 0, outer_points = 0;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        const double r = std::hypot(grid.x[k], grid.y[k]);
        // A point on the circle itself lies outside the inscribed polygon, in the rock.
        if (r < 1.0 - 1e-12) {
            EXPECT_EQ(grid.place[k], PointPlace::kOpening) << grid.x[k] << ", " << grid.y[k];
            continue;
        }
        if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
        double xx, yy, xy, s1, s3;
        kirsch_stress(5.0, 10.0, 0.0, 1.0, grid.x[k], grid.y[k], &xx, &yy, &xy);
        principal(xx, yy, xy, &s1, &s3);
        const MapPointValues &v = field.values[k];
        ErrorMeasure &stress = r < 1.5 ? inner_stress : outer_stress;
        stress.add(v.stress_1, s1);
        stress.add(v.stress_3, s3);
        if (r >= 1.5)
            outer_strength.add(field.strength_ratio[k],
                               hoek_brown_factor(s1, s3, 100.0, 10.0, 1.0));
        ++(r < 1.5 ? inner_points : outer_points);
    }
    EXPECT_GT(inner_points, 100);
    EXPECT_GT(outer_points, 5000);
    EXPECT_LT(outer_stress.relative(), 0.013);
    EXPECT_LT(inner_stress.relative(), 0.025);
    EXPECT_LT(outer_strength.relative(), 0.02);
}

TEST_F(MapTest, StrengthFactorIsTheHoekBrownFormulaOfEveryPoint) {
    // The horseshoe in a jointed rock mass fails in shear and in tension around its walls.
    const SolvedModel model = solved_map(example_path("02-horseshoe-tunnel-at-depth.dat"));
    const MapGrid grid = make_grid(default_window(model.segments), 80, 80, model.segments);
    const MapField field = evaluated_map(model, grid, 0);
    int32_t shear = 0, tension = 0;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const MapPointValues &v = field.values[k];
        const double expected = hoek_brown_factor(v.stress_1, v.stress_3, model.strength.ucs,
                                                  model.strength.mb, model.strength.s);
        ASSERT_NEAR(field.strength_ratio[k], expected, 1e-5 * std::fabs(expected) + 1e-6)
            << "at " << grid.x[k] << ", " << grid.y[k];
        const FailureKind mode = failure_kind(field.strength_ratio[k], field.fail_angle[k]);
        if (mode == FailureKind::kShear) ++shear;
        if (mode == FailureKind::kTension) ++tension;
        EXPECT_EQ(mode != FailureKind::kNone, field.strength_ratio[k] <= 1.0f);
    }
    EXPECT_GT(shear, 0);
    EXPECT_GT(tension, 0);
}

TEST_F(MapTest, PointsOnElementEndsAreSkipped) {
    // The horseshoe's corners and arc ends, where the kernels have no finite value, beside one
    // ordinary point in the rock.
    const SolvedModel map = solved_map(example_path("02-horseshoe-tunnel-at-depth.dat"));
    const int32_t n = map.element_count();
    MapGrid grid;
    for (int32_t i = 0; i < n; ++i) {
        grid.x.push_back(map.elements.start_x[i]);
        grid.y.push_back(map.elements.start_y[i]);
    }
    // The ends too: measured from its start, an oblique element's distance to a point on its
    // end is a rounding, not 0.
    for (int32_t i = 0; i < n; ++i) {
        grid.x.push_back(map.elements.end_x[i]);
        grid.y.push_back(map.elements.end_y[i]);
    }
    grid.x.push_back(0.0);
    grid.y.push_back(505.0);
    grid.columns = static_cast<int32_t>(grid.x.size());
    grid.rows = 1;
    grid.place.assign(grid.x.size(), PointPlace::kRock);
    grid.near_boundary.assign(grid.x.size(), 1);
    const MapField field = evaluated_map(map, grid, 2);
    EXPECT_EQ(field.skipped, 2 * n);
    for (int32_t i = 0; i < 2 * n; ++i) EXPECT_EQ(field.valid[i], 0) << i;
    EXPECT_EQ(field.valid.back(), 1);
    EXPECT_GT(field.values.back().stress_1, 0.0);
}

// At the element midpoints, just off the boundary on the rock side, the map gives what the
// boundary's own values give there: the same loads and kernels, the self term on the boundary.
class MidpointAgreement : public MapTest, public testing::WithParamInterface<const char *> {};

TEST_P(MidpointAgreement, MapEqualsTheBoundaryValuesAtTheMidpoints) {
    const SolvedModel map = solved_map(example_path(GetParam()));
    const int32_t n = map.element_count();
    const BoundaryModel &e = map.elements;
    // The map's points sit 1.0E-4 off each midpoint on the rock side.
    MapGrid grid;
    grid.columns = n;
    grid.rows = 1;
    for (int32_t i = 0; i < n; ++i) {
        grid.x.push_back(0.5 * (e.start_x[i] + e.end_x[i]) + 1e-4 * e.norm_x[i]);
        grid.y.push_back(0.5 * (e.start_y[i] + e.end_y[i]) + 1e-4 * e.norm_y[i]);
    }
    grid.place.assign(n, PointPlace::kRock);
    grid.near_boundary.assign(n, 1);
    const MapField field = evaluated_map(map, grid, 0);
    ErrorMeasure stress, displacement;
    for (int32_t i = 0; i < n; ++i) {
        ASSERT_EQ(field.valid[i], 1) << "element " << i + 1;
        const MapPointValues &v = field.values[i];
        const BoundaryPointValues &b = map.boundary_points[i];
        stress.add(v.sxx, b.sxx);
        stress.add(v.syy, b.syy);
        stress.add(v.txy, b.txy);
        displacement.add(v.disp_x, b.disp_x);
        displacement.add(v.disp_y, b.disp_y);
        // The strength factor agrees as far as its stresses do.
        const BoundaryValues &shown = map.boundary[i];
        const double d1 = std::fabs(v.stress_1 - shown.stress_1);
        const double d3 = std::fabs(v.stress_3 - shown.stress_3);
        const double slope =
            strength_slope(map.strength, shown.stress_1, shown.stress_3, shown.strength_ratio);
        EXPECT_NEAR(field.strength_ratio[i], shown.strength_ratio,
                    2.0 * slope * (d1 + d3) + 1e-9 * std::fabs(shown.strength_ratio))
            << "element " << i + 1;
    }
    // The two differ only by the 1.0E-4 offset and the frame of the sums (element frame on the
    // boundary, x and y on the map). Measured: stresses up to 9.4e-5 (the stope's tips, where
    // the stress changes fastest across the offset), displacements up to 1.9e-5.
    EXPECT_LT(stress.relative(), 3e-4);
    EXPECT_LT(displacement.relative(), 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, MidpointAgreement,
    testing::Values("01-circular-opening.dat", "02-horseshoe-tunnel-at-depth.dat",
                    "03-inclined-elliptical-cavern.dat", "04-twin-tunnels-with-support.dat",
                    "05-shaft-quarter-model.dat", "06-inclined-stope-half-turn.dat"));
