// project_model_test.cpp: the engine's model of a project, and a DXF circle solved against Kirsch
#include "project/project_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/boundary_solver.h"
#include "engine/field_points.h"
#include "tests/project/drawings.h"
#include "tests/support/closed_forms.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
}  // namespace

TEST(ProjectModel, ADxfCircleMatchesKirschWithinHalfAPercentOfTheLargestStress) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    Project project = project_of({dxf_opening(drawings.path("circle.dxf"), "OPENING")}, 0.02);
    project.field.sigma_xx = 5.0;
    project.field.sigma_yy = 12.0;
    BoundaryModel model;
    std::vector<int32_t> opening_of_element;
    Status status = project_boundary_model(project, &model, &opening_of_element);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(model.element_count(), 315);  // ceil(2 pi / 0.02)
    std::vector<double> loads;
    SolverReport report;
    status =
        solve_boundary_loads(model, make_image_table(model), SolverSettings(), &loads, &report);
    ASSERT_TRUE(status.ok()) << status.message();

    std::vector<double> x, y;
    for (double r : {1.1, 1.25, 1.5, 2.0, 3.0}) {
        for (int k = 0; k < 72; ++k) {
            x.push_back(r * std::cos(2.0 * kPi * (k + 0.25) / 72));
            y.push_back(r * std::sin(2.0 * kPi * (k + 0.25) / 72));
        }
    }
    std::vector<double> shear, normal;
    for (size_t j = 0; j < loads.size() / 2; ++j) {
        shear.push_back(loads[2 * j]);
        normal.push_back(loads[2 * j + 1]);
    }
    const ImageTable images = make_image_table(model);
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    const std::vector<double> sxx(x.size(), 5.0), syy(x.size(), 12.0);
    std::vector<FieldPointValues<double>> values(x.size());
    evaluate_field_points(boundary, static_cast<int32_t>(x.size()), x.data(), y.data(), sxx.data(),
                          syy.data(), values.data(), 0);
    double largest = 0.0, worst = 0.0;
    for (size_t k = 0; k < x.size(); ++k) {
        ASSERT_EQ(values[k].finite, 1);
        double kxx, kyy, kxy;
        kirsch_stress(5.0, 12.0, 0.0, 1.0, x[k], y[k], &kxx, &kyy, &kxy);
        largest = std::max({largest, std::fabs(kxx), std::fabs(kyy), std::fabs(kxy)});
        worst = std::max({worst, std::fabs(values[k].sxx - kxx), std::fabs(values[k].syy - kyy),
                          std::fabs(values[k].txy - kxy)});
    }
    // Measured: 0.27 % of the largest stress (the worst point at r = 1.1), 315 elements.
    EXPECT_LE(worst / largest, 0.005) << "largest error " << worst << " of " << largest;
    RecordProperty("kirsch_relative_error", std::to_string(worst / largest));
}

TEST(ProjectModel, SymmetryFieldAndAppliedStressesReachTheModel) {
    // A 4 x 2 box (pieces 0..3: left, top, right, bottom side) with a pressure and a stress on
    // the top and right sides; a circle as a second opening; the half turn; a field at depth.
    ProjectOpening box = points_opening({{2, 2}, {2, 4}, {6, 4}, {6, 2}});
    box.pressure = 3.0;
    box.piece_stresses.push_back({1, 2, 7.0, 8.0});
    Project project = project_of({box, circle_opening(10, 10, 1)}, 0.5, ProjectSymmetry::kHalfTurn);
    project.field.gravitational = true;
    project.field.unit_weight = 0.027;
    project.field.k_ratio = 1.5;
    project.field.surface_elevation = 400.0;
    BoundaryModel model;
    std::vector<int32_t> opening_of_element;
    const Status status = project_boundary_model(project, &model, &opening_of_element);
    ASSERT_TRUE(status.ok()) << status.message();
    const int32_t box_elements = 2 * (4 + 8);
    ASSERT_EQ(model.element_count(), box_elements + 13);  // ceil(2 pi / 0.5)
    ASSERT_EQ(opening_of_element.size(), static_cast<size_t>(model.element_count()));
    for (int32_t j = 0; j < model.element_count(); ++j) {
        EXPECT_EQ(opening_of_element[j], j < box_elements ? 0 : 1);
    }
    ASSERT_EQ(model.images.size(), 2u);
    EXPECT_EQ(model.images[1].x_sign, -1.0);
    EXPECT_EQ(model.images[1].y_sign, -1.0);
    double fxx, fyy, fxy;
    model.field.at(100.0, &fxx, &fyy, &fxy);
    EXPECT_NEAR(fyy, 0.027 * 300.0, 1e-12);  // depth 400 - 100
    EXPECT_NEAR(fxx, 1.5 * 0.027 * 300.0, 1e-12);
    // No stress along the axis given: the horizontal one across it; a given one is kept.
    EXPECT_NEAR(model.field.out_of_plane_at(100.0), fxx, 1e-12);
    project.field.k_ratio_z = 0.5;
    project.field.out_of_plane_given = true;
    ASSERT_TRUE(project_boundary_model(project, &model, &opening_of_element).ok());
    EXPECT_NEAR(model.field.out_of_plane_at(100.0), 0.5 * 0.027 * 300.0, 1e-12);

    // The pressure covers the box's elements; the piece stress the top and right sides only.
    ASSERT_FALSE(model.applied.empty());
    EXPECT_EQ(model.applied[0].first, 1);
    EXPECT_EQ(model.applied[0].last, box_elements);
    EXPECT_EQ(model.applied[0].press_x, 3.0);
    int32_t stressed = 0;
    for (size_t r = 1; r < model.applied.size(); ++r) {
        const AppliedStressRun &run = model.applied[r];
        EXPECT_EQ(run.press_x, 7.0);
        EXPECT_EQ(run.press_y, 8.0);
        for (int32_t j = run.first - 1; j < run.last; ++j) {
            const double mx = 0.5 * (model.start_x[j] + model.end_x[j]);
            const double my = 0.5 * (model.start_y[j] + model.end_y[j]);
            EXPECT_TRUE(my == 4.0 || mx == 6.0) << mx << ", " << my;
            ++stressed;
        }
    }
    EXPECT_EQ(stressed, 8 + 4);
}

TEST(ProjectModel, PieceStressesBeyondTheOutlineAreRefused) {
    ProjectOpening box = points_opening({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    box.piece_stresses.push_back({2, 4, 1.0, 1.0});
    BoundaryModel model;
    std::vector<int32_t> opening_of_element;
    const Status status =
        project_boundary_model(project_of({box}, 0.5), &model, &opening_of_element);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(),
              "opening 'points': piece_stresses on pieces 2..4, but its outline has pieces 0..3");
}
