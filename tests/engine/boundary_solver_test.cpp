// boundary_solver_test.cpp: the 64-bit solve of models of any size: the dense and the iterative
// solver against each other and against Kirsch, and the refusals of the solves that cannot be had
#include "engine/boundary_solver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/field_points.h"
#include "tests/support/closed_forms.h"
#include "tests/support/error_measure.h"
#include "tests/support/opening_models.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Solved {
    Status status;
    std::vector<double> loads;
    SolverReport report;
};

Solved solve(const BoundaryModel &model, SolverMethod method, double tolerance = 1.0e-10) {
    SolverSettings settings;
    settings.method = method;
    settings.tolerance = tolerance;
    Solved solved;
    const ImageTable images = make_image_table(model);
    solved.status = solve_boundary_loads(model, images, settings, &solved.loads, &solved.report);
    return solved;
}

// A ring of points at radius r about (cx, cy).
void ring(double cx, double cy, double r, int32_t count, std::vector<double> *x,
          std::vector<double> *y) {
    for (int32_t k = 0; k < count; ++k) {
        x->push_back(cx + r * std::cos(2.0 * kPi * (k + 0.5) / count));
        y->push_back(cy + r * std::sin(2.0 * kPi * (k + 0.5) / count));
    }
}

// A model the dense and the iterative solver both take: its name, and its build.
struct SolverCase {
    const char *name;
    BoundaryModel model;
    // Points where the stresses of the two solves are compared.
    std::vector<double> x, y;
};

std::vector<SolverCase> solver_cases() {
    std::vector<SolverCase> cases;
    {
        // A circle in 3,000 elements in a biaxial field, with a support pressure.
        SolverCase c{"circle", rock_model(5.0, 10.0), {}, {}};
        add_ellipse(&c.model, 0.0, 0.0, 1.0, 1.0, 3000);
        c.model.applied.push_back({1, 3000, 2.0, 2.0});
        ring(0.0, 0.0, 1.1, 64, &c.x, &c.y);
        ring(0.0, 0.0, 2.0, 64, &c.x, &c.y);
        cases.push_back(std::move(c));
    }
    {
        // A 10:1 ellipse as a quarter with both mirrors: the hardest case for the sweeps.
        SolverCase c{"slender ellipse, quarter", rock_model(10.0, 20.0), {}, {}};
        c.model.images = symmetry_images(1, 1);
        add_ellipse(&c.model, 0.0, 0.0, 10.0, 1.0, 1500, 0.0, 90.0);
        ring(0.0, 0.0, 10.5, 64, &c.x, &c.y);
        cases.push_back(std::move(c));
    }
    {
        // Two openings a pillar apart, in a gravitational field.
        SolverCase c{"twin openings at depth", rock_model(0.0, 0.0), {}, {}};
        c.model.field.gravitational = true;
        c.model.field.unit_weight = 0.027;
        c.model.field.k_ratio = 1.5;
        add_ellipse(&c.model, -3.0, 500.0, 2.0, 2.5, 1200);
        add_ellipse(&c.model, 3.0, 500.0, 2.0, 2.5, 1200);
        ring(0.0, 500.0, 0.5, 32, &c.x, &c.y);
        cases.push_back(std::move(c));
    }
    return cases;
}
}  // namespace

TEST(BoundarySolver, IterativeAgreesWithDenseToOneMillionthOfTheLargestStress) {
    for (SolverCase &c : solver_cases()) {
        SCOPED_TRACE(c.name);
        const Solved dense = solve(c.model, SolverMethod::kDense);
        const Solved iterative = solve(c.model, SolverMethod::kIterative);
        ASSERT_TRUE(dense.status.ok()) << dense.status.message();
        ASSERT_TRUE(iterative.status.ok()) << iterative.status.message();
        EXPECT_EQ(dense.report.method, SolverMethod::kDense);
        EXPECT_EQ(iterative.report.method, SolverMethod::kIterative);
        EXPECT_LE(dense.report.relative_residual, 1.0e-10);
        EXPECT_LE(iterative.report.relative_residual, 1.0e-10);
        EXPECT_GT(iterative.report.iterations, 0);
        // The compressed matrix is far smaller than the dense one.
        EXPECT_LT(iterative.report.matrix_bytes, dense.report.dense_bytes / 2);
        const auto a = stresses_at(c.model, dense.loads, c.x, c.y);
        const auto b = stresses_at(c.model, iterative.loads, c.x, c.y);
        ErrorMeasure difference;
        for (size_t k = 0; k < a.size(); ++k) {
            ASSERT_EQ(a[k].finite, 1);
            for (auto member : {&FieldPointValues<double>::sxx, &FieldPointValues<double>::syy,
                                &FieldPointValues<double>::txy}) {
                difference.add(b[k].*member, a[k].*member);
            }
        }
        EXPECT_LT(difference.relative(), 1.0e-6);
    }
}

TEST(BoundarySolver, DenseSolveMatchesKirschOnAFineCircle) {
    // 1,000 elements round a circle of radius 1 in the field (5, 10) with a pressure of 2:
    // from r = 1.02 on (three element lengths away) the stresses are within 0.1 % of the
    // largest exact stress.
    BoundaryModel model = rock_model(5.0, 10.0);
    add_ellipse(&model, 0.0, 0.0, 1.0, 1.0, 1000);
    model.applied.push_back({1, 1000, 2.0, 2.0});
    const Solved solved = solve(model, SolverMethod::kAuto);
    ASSERT_TRUE(solved.status.ok()) << solved.status.message();
    EXPECT_EQ(solved.report.method, SolverMethod::kDense);
    std::vector<double> x, y;
    for (double r : {1.02, 1.2, 2.0}) ring(0.0, 0.0, r, 90, &x, &y);
    const auto values = stresses_at(model, solved.loads, x, y);
    ErrorMeasure error;
    for (size_t k = 0; k < x.size(); ++k) {
        double xx, yy, xy;
        kirsch_stress(5.0, 10.0, 2.0, 1.0, x[k], y[k], &xx, &yy, &xy);
        error.add(values[k].sxx, xx);
        error.add(values[k].syy, yy);
        error.add(values[k].txy, xy);
    }
    EXPECT_LT(error.relative(), 1.0e-3);
}

TEST(BoundarySolver, ShearedFieldIsKirschInThePrincipalFrame) {
    // Principal field stresses 10 and 5, the major at 30 degrees from x: given as sigma_xx,
    // sigma_yy and tau_xy, the solution is Kirsch's turned by 30 degrees. 400 elements: within
    // 0.5 % of the largest stress from r = 1.1 on.
    const double p1 = 10.0, p2 = 5.0, angle = 30.0 * kPi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    BoundaryModel model = rock_model(p1 * c * c + p2 * s * s, p1 * s * s + p2 * c * c);
    model.field.txy = (p1 - p2) * s * c;
    add_ellipse(&model, 0.0, 0.0, 1.0, 1.0, 400);
    const Solved solved = solve(model, SolverMethod::kAuto);
    ASSERT_TRUE(solved.status.ok()) << solved.status.message();
    std::vector<double> x, y;
    for (double r : {1.1, 1.5, 3.0}) ring(0.0, 0.0, r, 72, &x, &y);
    const ImageTable images = make_image_table(model);
    std::vector<double> shear, normal;
    for (size_t j = 0; j < solved.loads.size() / 2; ++j) {
        shear.push_back(solved.loads[2 * j]);
        normal.push_back(solved.loads[2 * j + 1]);
    }
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    const std::vector<double> fxx(x.size(), model.field.sxx), fyy(x.size(), model.field.syy),
        fxy(x.size(), model.field.txy);
    std::vector<FieldPointValues<double>> values(x.size());
    evaluate_field_points(boundary, static_cast<int32_t>(x.size()), x.data(), y.data(), fxx.data(),
                          fyy.data(), values.data(), 0, fxy.data());
    ErrorMeasure error;
    for (size_t k = 0; k < x.size(); ++k) {
        // The point in the principal frame, Kirsch there, and the stress turned back.
        const double xp = c * x[k] + s * y[k], yp = -s * x[k] + c * y[k];
        double a, b, t;
        kirsch_stress(p1, p2, 0.0, 1.0, xp, yp, &a, &b, &t);
        error.add(values[k].sxx, a * c * c + b * s * s - 2.0 * t * s * c);
        error.add(values[k].syy, a * s * s + b * c * c + 2.0 * t * s * c);
        error.add(values[k].txy, (a - b) * s * c + t * (c * c - s * s));
    }
    EXPECT_LT(error.relative(), 5e-3);
}

TEST(BoundarySolver, SolvesThatCannotBeHadAreErrors) {
    BoundaryModel circle = rock_model(5.0, 10.0);
    add_ellipse(&circle, 0.0, 0.0, 1.0, 1.0, 200);
    struct Case {
        const char *name;
        SolverMethod method;
        double tolerance;
        uint64_t budget;
        const char *says;
    };
    const Case cases[] = {
        // No solver reaches a residual far below the rounding of 64-bit reals.
        {"iterative, unreachable tolerance", SolverMethod::kIterative, 1e-30, kDefaultMemoryBudget,
         "did not converge"},
        {"dense, unreachable tolerance", SolverMethod::kDense, 1e-30, kDefaultMemoryBudget,
         "relative residual"},
        {"dense beyond the budget", SolverMethod::kDense, 1e-10, 1 << 16, "200 elements"},
        {"iterative beyond the budget", SolverMethod::kIterative, 1e-10, 1 << 12, "memory budget"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SolverSettings settings;
        settings.method = c.method;
        settings.tolerance = c.tolerance;
        settings.memory_budget = c.budget;
        std::vector<double> loads;
        SolverReport report;
        const ImageTable images = make_image_table(circle);
        const Status status = solve_boundary_loads(circle, images, settings, &loads, &report);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.says), std::string::npos) << status.message();
    }
}

TEST(BoundarySolver, OverlappingElementsAreRefusedByBothSolvers) {
    // The second circle's first element starts on the first circle's midpoint 0: no kernel.
    BoundaryModel model = rock_model(5.0, 10.0);
    add_ellipse(&model, 0.0, 0.0, 1.0, 1.0, 100);
    const double mx = 0.5 * (model.start_x[0] + model.end_x[0]);
    const double my = 0.5 * (model.start_y[0] + model.end_y[0]);
    model.add_element(mx, my, mx + 0.05, my + 0.5);
    for (SolverMethod method : {SolverMethod::kDense, SolverMethod::kIterative}) {
        const Solved solved = solve(model, method);
        ASSERT_FALSE(solved.status.ok()) << solver_method_name(method);
        EXPECT_NE(solved.status.message().find("element 1 "), std::string::npos)
            << solved.status.message();
    }
}
