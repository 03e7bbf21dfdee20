// length_units_test.cpp: one model in metres, millimetres and kilometres: the same stresses, and
// displacements scaled by the unit alone
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "tests/support/closed_forms.h"
#include "tests/support/error_measure.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kYoungs = 1000.0, kPoisson = 0.25;

// The boundary values of a circle of radius 5 m in 200 elements in the field (5, 10), with its
// lengths in `metre` units each (1000 for millimetres), solved directly.
std::vector<BoundaryPointValues> circle_values(double metre) {
    BoundaryModel model;
    model.images = symmetry_images(0, 0);
    model.constants = elastic_constants(kYoungs, kPoisson);
    model.field.sxx = 5.0;
    model.field.syy = 10.0;
    const double radius = 5.0 * metre;
    constexpr int32_t kCount = 200;
    for (int32_t k = 0; k < kCount; ++k) {  // clockwise: the rock on the left
        const double t1 = 2.0 * kPi * k / kCount, t2 = 2.0 * kPi * (k + 1) / kCount;
        model.add_element(radius * std::sin(t1), radius * std::cos(t1), radius * std::sin(t2),
                          radius * std::cos(t2));
    }
    const ImageTable images = make_image_table(model);
    SolverSettings settings;
    settings.method = SolverMethod::kDense;
    std::vector<double> loads;
    SolverReport report;
    EXPECT_TRUE(solve_boundary_loads(model, images, settings, &loads, &report).ok());
    std::vector<BoundaryPointValues> values;
    EXPECT_TRUE(boundary_values(model, images, loads, PointEvaluationSettings(), &values).ok());
    return values;
}
}  // namespace

TEST(LengthUnitsTest, BoundaryValuesScaleWithTheUnitExactly) {
    // The lift of a midpoint above its own element is a fraction of the element, not a fixed
    // distance: a fixed 1e-4 put the kilometre model's displacements 2.3 % off its metre one.
    const std::vector<BoundaryPointValues> metres = circle_values(1.0);
    const double shear_modulus = kYoungs / (2.0 * (1.0 + kPoisson));
    ErrorMeasure against_kirsch;
    for (size_t i = 0; i < metres.size(); ++i) {
        const double t = 2.0 * kPi * (i + 0.5) / metres.size();  // bearing of the midpoint
        double ux, uy;
        kirsch_displacement(5.0, 10.0, 0.0, 5.0, shear_modulus, kPoisson, 5.0 * std::sin(t),
                            5.0 * std::cos(t), &ux, &uy);
        against_kirsch.add(metres[i].disp_x, ux);
        against_kirsch.add(metres[i].disp_y, uy);
    }
    // Constant elements: measured 0.64 % of the largest displacement at 200 elements.
    EXPECT_LT(against_kirsch.relative(), 0.01);

    for (const double metre : {1000.0, 1.0e-3}) {
        SCOPED_TRACE(metre);
        const std::vector<BoundaryPointValues> scaled = circle_values(metre);
        ErrorMeasure stress, displacement;
        for (size_t i = 0; i < metres.size(); ++i) {
            stress.add(scaled[i].stress_1, metres[i].stress_1);
            stress.add(scaled[i].stress_3, metres[i].stress_3);
            displacement.add(scaled[i].disp_x / metre, metres[i].disp_x);
            displacement.add(scaled[i].disp_y / metre, metres[i].disp_y);
        }
        EXPECT_LT(stress.relative(), 1e-9);
        EXPECT_LT(displacement.relative(), 1e-9);
    }
}
