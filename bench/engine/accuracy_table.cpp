// accuracy_table.cpp: prints the engine's error against Kirsch's solution for a circular opening
#include <cmath>
#include <cstdio>

#include "analysis/model_arrays.h"
#include "analysis/run_analysis.h"
#include "tests/support/closed_forms.h"
#include "tests/support/engine_models.h"
#include "tests/support/error_measure.h"

namespace {
// Material of the measured models.
constexpr float kYoungs = 1000.0f;
constexpr float kPoisson = 0.25f;
// Sweeps enough for the iteration to settle on every measured model.
constexpr int32_t kSweeps = 100;
// Element counts of the table's rows.
constexpr int32_t kCounts[] = {8, 12, 16, 24, 32, 40, 48};

void principal(double xx, double yy, double xy, double *major, double *minor) {
    const double mean = 0.5 * (xx + yy);
    const double radius = std::sqrt(0.25 * (xx - yy) * (xx - yy) + xy * xy);
    *major = mean + radius;
    *minor = mean - radius;
}

// Errors of the principal stresses and of the radial displacement at the current points.
void measure_off_boundary(float sxx, float syy, ErrorMeasure *stress, ErrorMeasure *radial) {
    const double g = kYoungs / ((1.0 + kPoisson) * 2.0);
    for (int32_t i = 0; i < control.point_count; ++i) {
        const double x = model.point_x[i];
        const double y = model.point_y[i];
        double xx, yy, xy, major, minor, ux, uy;
        kirsch_stress(sxx, syy, 0.0, 1.0, x, y, &xx, &yy, &xy);
        principal(xx, yy, xy, &major, &minor);
        stress->add(model.stress_1[i], major);
        stress->add(model.stress_3[i], minor);
        kirsch_displacement(sxx, syy, 0.0, 1.0, g, kPoisson, x, y, &ux, &uy);
        const double r = std::sqrt(x * x + y * y);
        radial->add((model.disp_x[i] * x + model.disp_y[i] * y) / r, (ux * x + uy * y) / r);
    }
}

void print_row(int32_t count, float sxx, float syy) {
    reset_blocks();
    set_material(kYoungs, kPoisson);
    set_symmetry(0, 0);
    control.solver_sweeps = kSweeps;
    add_circle(1.0f, count);
    finish_uniform_model(sxx, syy);
    compute_pass();
    ErrorMeasure boundary;
    for (int32_t i = 0; i < control.point_count; ++i) {
        double tangential, normal, shear;
        stress_components(i, &tangential, &normal, &shear);  // element frame at pass 0
        const double t = std::atan2(model.point_y[i], model.point_x[i]);
        const double exact = kirsch_boundary_stress(sxx, syy, 0.0, t);
        boundary.add(tangential, exact);
    }
    ErrorMeasure stress_15, radial_15;
    ErrorMeasure stress_2, radial_2;
    const double r0 = std::hypot(model.point_x[0], model.point_y[0]);
    control.pass_step = static_cast<float>(1.5 - r0);
    advance_points();
    compute_pass();
    measure_off_boundary(sxx, syy, &stress_15, &radial_15);
    control.pass_step = 0.5f;
    advance_points();
    compute_pass();
    measure_off_boundary(sxx, syy, &stress_2, &radial_2);
    std::printf("| %d | %.2f | %.2f | %.2f | %.2f | %.2f |\n", static_cast<int>(count),
                100.0 * boundary.relative(), 100.0 * stress_15.relative(),
                100.0 * radial_15.relative(), 100.0 * stress_2.relative(),
                100.0 * radial_2.relative());
}

void print_table(const char *title, float sxx, float syy) {
    std::printf("\n## %s\n\n", title);
    std::printf(
        "| elements | boundary σθ | r = 1.5 σ1, σ3 | r = 1.5 u_r | r = 2 σ1, σ3 | r = 2 u_r |\n");
    std::printf("|---:|---:|---:|---:|---:|---:|\n");
    for (int32_t count : kCounts) print_row(count, sxx, syy);
}
}  // namespace

int main() {
    std::printf("# Accuracy of the boundary element engine\n\n");
    std::printf(
        "Circular opening of radius 1 in an infinite plane (E = %g, nu = %g, %d solver sweeps),\n"
        "divided into N equal elements, against Kirsch's closed-form solution (plane strain,\n"
        "displacements from the excavation only). Each figure is the largest error over the\n"
        "points of a pass, in per cent of the largest closed-form magnitude of that quantity\n"
        "over the same points. The boundary column is the tangential stress at the element\n"
        "midpoints (pass 0) against the closed form on the circle in the same direction. For the\n"
        "other columns the midpoints are moved along the normals to r = 1.5 and r = 2 (passes 1\n"
        "and 2), and the closed form is taken at each point's actual position; u_r is the\n"
        "radial displacement.\n",
        kYoungs, kPoisson, static_cast<int>(kSweeps));
    print_table("Hydrostatic field, sxx = syy = 10", 10.0f, 10.0f);
    print_table("Biaxial field, sxx = 5, syy = 10", 5.0f, 10.0f);
    return 0;
}
