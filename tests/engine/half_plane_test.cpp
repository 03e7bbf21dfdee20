// half_plane_test.cpp: the half-plane kernels of a model with a ground surface: the surface free
// of traction, Kirsch as the surface recedes, the surface as a long free boundary of elements in
// the full plane, the refusals of the model check
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/boundary_solver.h"
#include "engine/checked_points.h"
#include "engine/element_images.h"
#include "tests/support/half_plane_cases.h"
#include "tests/support/opening_models.h"

namespace {
std::vector<double> solved_loads(const BoundaryModel &model) {
    Status status;
    std::vector<double> loads = solved_loads(model, SolverMethod::kDense, &status);
    EXPECT_TRUE(status.ok()) << status.message();
    return loads;
}

class SurfaceTest : public testing::TestWithParam<SurfaceCase> {};

// On the surface itself syy and txy vanish. (A line below it carries txy of about its depth
// times the gradient of sxx, by equilibrium, so the surface is the line to test.)
TEST_P(SurfaceTest, CarriesNoTraction) {
    const BoundaryModel model = GetParam().build();
    const SurfaceTractions surface = surface_tractions(model, solved_loads(model));
    EXPECT_LT(surface.traction, 1.0e-8 * GetParam().field_scale);
    // The surface does carry the opening's disturbance along it.
    EXPECT_GT(surface.sxx, 0.1 * GetParam().field_scale);
}

INSTANTIATE_TEST_SUITE_P(Models, SurfaceTest, testing::ValuesIn(surface_cases()),
                         [](const testing::TestParamInfo<SurfaceCase> &info) {
                             return std::string(info.param.name);
                         });

// As the surface recedes the half-plane's stresses become the infinite plane's: within 0.1 %
// at 100 radii of cover, and nearer with every step back.
TEST(HalfPlane, KirschAsTheSurfaceRecedes) {
    double previous = 1.0;
    for (double cover : {3.0, 10.0, 100.0}) {
        const double difference = recession_difference(cover, 96);
        EXPECT_LT(difference, previous) << cover;
        previous = difference;
    }
    EXPECT_LT(previous, 1.0e-3);
}

// The half-plane kernels against an independent solution by another method: the surface as a
// long free boundary of elements in the full plane, converged in length and refinement (the
// differences halve with the elements), within 0.2 % in the stresses around the opening and
// near the surface and in the settlement trough.
TEST(HalfPlane, MatchesTheSurfaceAsALongFreeBoundary) {
    for (const FreeBoundaryCase &c : free_boundary_cases()) {
        const FreeBoundaryComparison coarse = compare_with_free_boundary(c, 2000.0, 400);
        const FreeBoundaryComparison fine = compare_with_free_boundary(c, 2000.0, 800);
        EXPECT_LT(fine.stress, 2.0e-3) << c.name;
        EXPECT_LT(fine.trough, 2.0e-3) << c.name;
        EXPECT_GT(fine.trough_depth, 0.0) << c.name;
        // What is left is the free boundary's discretisation, not the kernels.
        EXPECT_LT(fine.stress, 0.7 * coarse.stress) << c.name;
        EXPECT_LT(fine.trough, 0.7 * coarse.trough) << c.name;
    }
}

// The model check refuses what a ground surface cannot have.
TEST(HalfPlane, TheModelCheckRefusesWhatTheSurfaceCannotHave) {
    struct Case {
        const char *name;
        int32_t x_axis, y_axis;
        double top;  // ordinate of the room's roof
        double elevation;
        const char *words;
    } cases[] = {
        {"x-axis mirror", 1, 0, -1.0, 0.0, "y axis only"},
        {"half turn", 1, -1, -1.0, 0.0, "y axis only"},
        {"roof above the surface", 0, 0, 0.5, 0.0, "element 1 rises above"},
        {"roof along the surface", 0, 0, 0.0, 0.0, "lies along"},
        {"no elevation", 0, 0, -1.0, NAN, "not a finite number"},
    };
    for (const Case &c : cases) {
        BoundaryModel model = ground_model(c.elevation);
        model.images = symmetry_images(c.x_axis, c.y_axis);
        model.field.sxx = 1.0;
        // Clockwise from the roof's left end, so that element 1 is the roof.
        add_polygon(&model, {{-1.0, c.top}, {1.0, c.top}, {1.0, -3.0}, {-1.0, -3.0}}, 2.0);
        std::vector<double> loads;
        SolverReport report;
        const Status status =
            solve_boundary_loads(model, make_image_table(model), SolverSettings{}, &loads, &report);
        ASSERT_FALSE(status.ok()) << c.name;
        EXPECT_NE(status.message().find(c.words), std::string::npos) << status.message();
    }
    // The mirror across the y axis keeps the surface: a half model gives the whole one's values.
    BoundaryModel whole = ground_model(0.0), half = ground_model(0.0);
    whole.field.sxx = half.field.sxx = 10.0;
    add_ellipse(&whole, 0.0, -2.0, 1.0, 1.0, 120);
    add_ellipse(&half, 0.0, -2.0, 1.0, 1.0, 60, 0.0, 180.0);
    half.images = symmetry_images(0, 1);
    const std::vector<double> x = {0.0, 1.5, 4.0}, y = {0.0, -2.0, -0.5};
    EXPECT_LT(stress_difference(sums_at(whole, solved_loads(whole), x, y),
                                sums_at(half, solved_loads(half), x, y)),
              1.0e-12);
}

// A point above the surface has no value, by the exact kernels and by the checked fast method
// alike; one on the surface or below has.
TEST(HalfPlane, APointAboveTheSurfaceHasNoValue) {
    BoundaryModel model = ground_model(10.0);
    model.field.sxx = 10.0;
    add_ellipse(&model, 0.0, 5.0, 1.0, 1.0, 400);
    const std::vector<double> loads = solved_loads(model);
    const ImageTable images = make_image_table(model);
    std::vector<double> shear, normal;
    for (size_t j = 0; j < loads.size() / 2; ++j) {
        shear.push_back(loads[2 * j]);
        normal.push_back(loads[2 * j + 1]);
    }
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    std::vector<PointRequest<double>> points;
    for (int32_t k = 0; k < 2000; ++k) {
        PointRequest<double> point;
        point.x = -20.0 + 0.02 * k;
        point.y = k % 2 == 0 ? 10.0 + 1e-9 * (k % 4) : 10.0 - 3.0 * (k % 3);
        points.push_back(point);
    }
    const auto count = static_cast<int32_t>(points.size());
    std::vector<PointSums<double>> exact(count), fast(count);
    evaluate_points(boundary, count, points.data(), exact.data(), 0);
    PointEvaluationSettings settings;
    settings.exact_limit = 0;
    PointEvaluationReport report;
    const Status status =
        evaluate_points_checked(boundary, count, points.data(), fast.data(), settings, &report);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_TRUE(report.fast);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t expected = points[k].y > 10.0 ? 0 : 1;
        EXPECT_EQ(exact[k].finite, expected) << k;
        EXPECT_EQ(fast[k].finite, expected) << k;
    }
}
}  // namespace
