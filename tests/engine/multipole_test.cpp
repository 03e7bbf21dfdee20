// multipole_test.cpp: the fast multipole evaluation against the exact kernels on the shapes that
// defeat compressions: straight walls, corners, collinear elements, a narrow pillar, a thin slot,
// survey coordinates, mirror images; and the check of a fast evaluation
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "engine/checked_points.h"
#include "engine/fmm_evaluation.h"
#include "engine/point_evaluation.h"
#include "tests/support/opening_models.h"

namespace {
// The largest deviation of b from a over the finite points, as parts of a's largest stress and
// displacement.
struct Deviation {
    double stress = 0.0, displacement = 0.0;
};
Deviation deviation(const std::vector<PointSums<double>> &a,
                    const std::vector<PointSums<double>> &b) {
    double stress_peak = 0.0, displacement_peak = 0.0, stress = 0.0, displacement = 0.0;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].finite, b[i].finite) << "point " << i;
        if (a[i].finite == 0) continue;
        stress_peak =
            std::max({stress_peak, std::fabs(a[i].a), std::fabs(a[i].b), std::fabs(a[i].t)});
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
    rock_points(model, 0.02, 3, &x, &y);
    rock_points(model, 0.5, 5, &x, &y);
    rock_points(model, 5.0, 7, &x, &y);
    for (size_t k = 0; k < x.size(); ++k) {
        PointRequest<double> point;
        point.x = x[k];
        point.y = y[k];
        points.push_back(point);
    }
    return points;
}

// A shape that defeats compressions, built into a model, and what its values may deviate by.
struct HardShape {
    const char *name;
    std::function<void(BoundaryModel *)> build;
    double limit = 1.0e-10;
};

std::vector<HardShape> hard_shapes() {
    return {
        {"Rectangle", [](BoundaryModel *m) { add_rectangle(m, 0.0, 0.0, 14.0, 20.0, 0.025); }},
        {"SquareQuarterWithMirrors",
         [](BoundaryModel *m) {
             // A 10 m square from its quarter in x, y >= 0 and both mirrors.
             m->images = symmetry_images(1, 1);
             for (int32_t k = 0; k < 1000; ++k) {
                 m->add_element(5.0 * k / 1000, 5.0, 5.0 * (k + 1) / 1000, 5.0);
             }
             for (int32_t k = 0; k < 1000; ++k) {
                 m->add_element(5.0, 5.0 - 5.0 * k / 1000, 5.0, 5.0 - 5.0 * (k + 1) / 1000);
             }
         }},
        {"DShape", [](BoundaryModel *m) { add_d_shape(m, -2.0, 0.0, 4.0, 2.5, 0.005); }},
        {"DriftsWithFloorsOnOneLine",
         [](BoundaryModel *m) {
             for (int32_t k = 0; k < 3; ++k) add_d_shape(m, 15.0 * k, 0.0, 5.0, 3.0, 0.02);
         }},
        {"RoomsNearlyTouching",
         [](BoundaryModel *m) {
             add_rectangle(m, 0.0, 0.0, 4.0, 4.0, 0.01);
             add_rectangle(m, 4.05, 0.0, 4.0, 4.0, 0.01);
         }},
        {"ThinSlot", [](BoundaryModel *m) { add_rectangle(m, 0.0, 0.0, 10.0, 0.1, 0.007); }},
        {"LShapedRoom",
         [](BoundaryModel *m) {
             add_polygon(m, {{0, 0}, {0, 6}, {3, 6}, {3, 3}, {6, 3}, {6, 0}}, 0.01);
         }},
        // Survey coordinates cost the exact kernels themselves digits (7e6 against 20 m).
        {"SurveyCoordinates",
         [](BoundaryModel *m) { add_rectangle(m, 500000.0, 7000000.0, 14.0, 20.0, 0.025); },
         1.0e-8},
        // Under a ground surface the mirrored boxes carry the complement; points above the
        // surface have no value by either method.
        {"RoomUnderTheSurface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             add_rectangle(m, -7.0, -22.0, 14.0, 20.0, 0.025);
         }},
        {"ThinSlotJustUnderTheSurface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             add_rectangle(m, 0.0, -0.3, 10.0, 0.1, 0.007);
         }},
        {"TrenchOpenToTheSurface",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             add_polyline(m, {{5.0, 0.0}, {5.0, -4.0}, {-5.0, -4.0}, {-5.0, 0.0}}, 0.005);
         }},
        {"TwoOpeningsUnderTheSurfaceWithTheMirror",
         [](BoundaryModel *m) {
             m->ground = {true, 0.0};
             m->images = symmetry_images(0, 1);
             add_d_shape(m, 1.0, -8.0, 4.0, 2.5, 0.005);
             add_rectangle(m, 7.0, -4.0, 4.0, 2.0, 0.01);
         }},
        // The complement, taken from the surface above each point and box, loses no digits
        // there: the default limit holds.
        {"SurveyCoordinatesUnderTheSurface",
         [](BoundaryModel *m) {
             m->ground = {true, 7000030.0};
             add_rectangle(m, 500000.0, 7000000.0, 14.0, 20.0, 0.025);
         }},
    };
}

class HardShapeTest : public testing::TestWithParam<HardShape> {};

TEST_P(HardShapeTest, FastEvaluationMatchesTheExactKernels) {
    BoundaryModel model = rock_model(10.0, 20.0);
    GetParam().build(&model);
    ASSERT_GE(model.element_count(), 2000);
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
    EXPECT_LT(d.stress, GetParam().limit);
    EXPECT_LT(d.displacement, GetParam().limit);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HardShapeTest, testing::ValuesIn(hard_shapes()),
                         [](const testing::TestParamInfo<HardShape> &info) {
                             return std::string(info.param.name);
                         });

// The check finds what it is asked to find: at a tolerance below what 64-bit sums reach, the
// fast evaluation is refused with its figures; at the default it passes.
TEST(CheckedPoints, TheSampleDecidesWithItsFigures) {
    BoundaryModel model = rock_model(10.0, 20.0);
    add_rectangle(&model, 0.0, 0.0, 14.0, 20.0, 0.034);
    const ImageTable images = make_image_table(model);
    std::vector<double> shear(model.element_count(), 1.0), normal(model.element_count(), -0.5);
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    const std::vector<PointRequest<double>> points = test_points(model);
    const auto count = static_cast<int32_t>(points.size());
    std::vector<PointSums<double>> sums(count);
    PointEvaluationSettings settings;
    settings.exact_limit = 0;
    PointEvaluationReport report;
    Status status =
        evaluate_points_checked(boundary, count, points.data(), sums.data(), settings, &report);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(report.fast);
    EXPECT_EQ(report.checked_points, settings.check_points);
    EXPECT_LT(report.stress_deviation, 1.0e-10);
    settings.tolerance = 1.0e-18;
    status =
        evaluate_points_checked(boundary, count, points.data(), sums.data(), settings, &report);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("deviates from the exact kernels"), std::string::npos)
        << status.message();
}
}  // namespace
