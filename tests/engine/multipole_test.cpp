// multipole_test.cpp: the fast multipole evaluation and solve against the exact kernels and the
// dense solve, on the shapes that defeat compressions: straight walls, corners, collinear
// elements, a narrow pillar, a thin slot, survey coordinates, mirror images
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "engine/checked_points.h"
#include "engine/fmm_evaluation.h"
#include "engine/point_evaluation.h"
#include "tests/support/hard_shapes.h"

namespace {
// The largest deviation of b from a over the finite points, as parts of a's largest stress and
// displacement.
struct Deviation {
    double stress = 0.0, displacement = 0.0;
};
Deviation deviation(const std::vector<PointSums<double>> &a, const std::vector<PointSums<double>> &b) {
    double stress_peak = 0.0, displacement_peak = 0.0, stress = 0.0, displacement = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].finite, b[i].finite) << "point " << i;
        if (a[i].finite == 0) continue;
        stress_peak = std::max({stress_peak, std::fabs(a[i].a), std::fabs(a[i].b), std::fabs(a[i].t)});
        displacement_peak =
            std::max({displacement_peak, std::fabs(a[i].disp_x), std::fabs(a[i].disp_y)});
        stress = std::max({stress, std::fabs(a[i].a - b[i].a), std::fabs(a[i].b - b[i].b),
                           std::fabs(a[i].t - b[i].t)});
        displacement = std::max({displacement, std::fabs(a[i].disp_x - b[i].disp_x),
                                 std::fabs(a[i].disp_y - b[i].disp_y)});
    }
    return {stress / stress_peak, displacement / displacement_peak};
}

// Every midpoint in its element's frame with its self term, and points in the rock.
std::vector<PointRequest<double>> test_points(const BoundaryModel &model) {
    std::vector<PointRequest<double>> points;
    for (int32_t i = 0; i < model.element_count(); ++i) {
        PointRequest<double> point;
        point.x = 0.5 * (model.start_x[i] + model.end_x[i]);
        point.y = 0.5 * (model.start_y[i] + model.end_y[i]);
        point.rc = 2.0 * model.norm_y[i] * model.norm_y[i] - 1.0;
        point.rs = 2.0 * model.norm_x[i] * model.norm_y[i];
        point.self_element = i;
        points.push_back(point);
    }
    std::vector<double> x, y;
    rock_points(model, 40, &x, &y);
    for (size_t k = 0; k < x.size(); ++k) {
        PointRequest<double> point;
        point.x = x[k];
        point.y = y[k];
        points.push_back(point);
    }
    return points;
}

class HardShapeTest : public testing::TestWithParam<HardShapeCase> {};

TEST_P(HardShapeTest, FastEvaluationMatchesTheExactKernels) {
    const BoundaryModel model = hard_shape_model(GetParam().shape, 3000);
    const ImageTable images = make_image_table(model);
    // Loads that vary from element to element, as no solve's do.
    std::vector<double> shear(model.element_count()), normal(model.element_count());
    for (int32_t j = 0; j < model.element_count(); ++j) {
        shear[j] = std::sin(0.37 * j) + 0.2;
        normal[j] = std::cos(0.11 * j) - 0.5;
    }
    const std::vector<PointRequest<double>> points = test_points(model);
    const auto count = static_cast<int32_t>(points.size());
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    std::vector<PointSums<double>> exact(count), fast(count);
    evaluate_points(boundary, count, points.data(), exact.data(), 0);
    FastEvaluationSettings settings;
    settings.tolerance = 1.0e-12;
    settings.leaf_size = 16;  // more boxes, more series, at this size
    FastEvaluation evaluation;
    const Status status =
        FastEvaluation::plan(images, model.constants, count, points.data(), settings, &evaluation);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_GT(evaluation.far_pairs(), 0);
    evaluation.evaluate(shear.data(), normal.data(), fast.data());
    const Deviation d = deviation(exact, fast);
    // Survey coordinates cost the exact kernels themselves digits (7e6 against 20 m).
    const double limit = GetParam().shape == HardShape::kSurveyRectangle ? 1.0e-8 : 1.0e-10;
    EXPECT_LT(d.stress, limit);
    EXPECT_LT(d.displacement, limit);
}

TEST_P(HardShapeTest, MultipoleSolveMatchesTheDenseSolve) {
    const BoundaryModel model = hard_shape_model(GetParam().shape, 1500);
    const ImageTable images = make_image_table(model);
    std::vector<double> dense, multipole;
    SolverSettings settings;
    SolverReport report;
    settings.method = SolverMethod::kDense;
    ASSERT_TRUE(solve_boundary_loads(model, images, settings, &dense, &report).ok());
    settings.method = SolverMethod::kMultipole;
    const Status status = solve_boundary_loads(model, images, settings, &multipole, &report);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(report.method, SolverMethod::kMultipole);
    EXPECT_LE(report.relative_residual, 1.0e-10);
    // The values the loads give, each evaluated exactly.
    const std::vector<PointRequest<double>> points = test_points(model);
    const auto count = static_cast<int32_t>(points.size());
    const auto values = [&](const std::vector<double> &loads) {
        std::vector<double> shear, normal;
        for (size_t j = 0; j < loads.size() / 2; ++j) {
            shear.push_back(loads[2 * j]);
            normal.push_back(loads[2 * j + 1]);
        }
        const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(),
                                                 normal.data()};
        std::vector<PointSums<double>> sums(count);
        evaluate_points(boundary, count, points.data(), sums.data(), 0);
        return sums;
    };
    const Deviation d = deviation(values(dense), values(multipole));
    EXPECT_LT(d.stress, 1.0e-8);
    EXPECT_LT(d.displacement, 1.0e-8);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HardShapeTest, testing::ValuesIn(hard_shapes()),
                         [](const testing::TestParamInfo<HardShapeCase> &info) {
                             return info.param.name;
                         });

// The free walls of a large room carry no load: the rows of the boundary equations met, checked
// with the exact kernels, at a size where the automatic choice is the multipole solve.
TEST(MultipoleSolve, FreeWallsOfALargeRoomCarryNoLoad) {
    const BoundaryModel model = hard_shape_model(HardShape::kCollinearDrifts, 6000);
    const ImageTable images = make_image_table(model);
    std::vector<double> loads;
    SolverReport report;
    const Status status = solve_boundary_loads(model, images, SolverSettings(), &loads, &report);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(report.method, SolverMethod::kMultipole);
    PointEvaluationSettings exact;
    exact.exact_limit = INT64_MAX;
    std::vector<BoundaryPointValues> values;
    ASSERT_TRUE(boundary_values(model, images, loads, exact, &values).ok());
    double peak = 0.0, worst = 0.0;
    for (int32_t i = 0; i < model.element_count(); ++i) {
        const double nx = model.norm_x[i], ny = model.norm_y[i];
        const BoundaryPointValues &v = values[i];
        // The traction on the wall: the stress times its normal.
        const double tx = v.sxx * nx + v.txy * ny, ty = v.txy * nx + v.syy * ny;
        worst = std::max(worst, std::hypot(tx, ty));
        peak = std::max({peak, std::fabs(v.stress_1), std::fabs(v.stress_3)});
    }
    EXPECT_LT(worst, 1.0e-8 * peak);
}

// The check finds what it is asked to find: at a tolerance below what 64-bit sums reach, the
// fast evaluation is refused with its figures; at the default it passes.
TEST(CheckedPoints, TheSampleDecidesWithItsFigures) {
    const BoundaryModel model = hard_shape_model(HardShape::kRectangle, 2000);
    const ImageTable images = make_image_table(model);
    std::vector<double> shear(model.element_count(), 1.0), normal(model.element_count(), -0.5);
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    const std::vector<PointRequest<double>> points = test_points(model);
    const auto count = static_cast<int32_t>(points.size());
    std::vector<PointSums<double>> sums(count);
    PointEvaluationSettings settings;
    settings.exact_limit = 0;
    PointEvaluationReport report;
    Status status = evaluate_points_checked(boundary, count, points.data(), sums.data(), settings,
                                            &report);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(report.fast);
    EXPECT_EQ(report.checked_points, settings.check_points);
    EXPECT_LT(report.stress_deviation, 1.0e-10);
    settings.tolerance = 1.0e-18;
    status = evaluate_points_checked(boundary, count, points.data(), sums.data(), settings, &report);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("deviates from the exact kernels"), std::string::npos)
        << status.message();
}
}  // namespace
