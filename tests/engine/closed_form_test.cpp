// closed_form_test.cpp: the engine against Kirsch's and Inglis's solutions, and symmetric models
#include <cmath>

#include "analysis/model_arrays.h"
#include "analysis/run_analysis.h"
#include "tests/engine/engine_fixture.h"
#include "tests/support/closed_forms.h"
#include "tests/support/error_measure.h"

namespace {
constexpr float kYoungs = 1000.0f;
constexpr float kPoisson = 0.25f;
constexpr double kShearModulus = kYoungs / ((1.0 + kPoisson) * 2.0);

// Boundary conditions and tangential stress at pass 0, against the stress on the true circle.
void check_boundary_pass(float sxx, float syy, float p) {
    ErrorMeasure tangential, traction, displacement;
    for (int32_t i = 0; i < control.point_count; ++i) {
        double along, normal, shear, ux, uy;
        stress_components(i, &along, &normal, &shear);  // element frame at pass 0
        const double x = model.point_x[i];
        const double y = model.point_y[i];
        const double r = std::hypot(x, y);
        tangential.add(along, kirsch_boundary_stress(sxx, syy, p, std::atan2(y, x)));
        traction.add(normal, p);
        traction.add(shear, 0.0);
        kirsch_displacement(sxx, syy, p, 1.0, kShearModulus, kPoisson, x / r, y / r, &ux, &uy);
        displacement.add(model.disp_x[i], ux);
        displacement.add(model.disp_y[i], uy);
    }
    // The boundary carries the applied stress to the solver's residual.
    EXPECT_LT(traction.error, 1e-3 * tangential.scale);
    EXPECT_LT(tangential.relative(), 0.005);
    EXPECT_LT(displacement.relative(), 0.04);
}

// Stress components and displacements at the moved points, against the closed form there.
void check_later_pass(float sxx, float syy, float p) {
    ErrorMeasure stress, displacement;
    for (int32_t i = 0; i < control.point_count; ++i) {
        double xx, yy, xy, exact_xx, exact_yy, exact_xy, ux, uy;
        stress_components(i, &xx, &yy, &xy);
        const double x = model.point_x[i];
        const double y = model.point_y[i];
        kirsch_stress(sxx, syy, p, 1.0, x, y, &exact_xx, &exact_yy, &exact_xy);
        stress.add(xx, exact_xx);
        stress.add(yy, exact_yy);
        stress.add(xy, exact_xy);
        kirsch_displacement(sxx, syy, p, 1.0, kShearModulus, kPoisson, x, y, &ux, &uy);
        displacement.add(model.disp_x[i], ux);
        displacement.add(model.disp_y[i], uy);
    }
    EXPECT_LT(stress.relative(), 0.02);
    EXPECT_LT(displacement.relative(), 0.04);
}

void start_model(int32_t x_axis_symmetry, int32_t y_axis_symmetry) {
    reset_blocks();
    set_material(kYoungs, kPoisson);
    set_symmetry(x_axis_symmetry, y_axis_symmetry);
    control.solver_sweeps = 100;
    control.pass_step = 0.5f;
}
}  // namespace

TEST_F(EngineTest, CircularOpeningMatchesKirsch) {
    // 40 elements, passes 0..2 (r = 1, 1.5, 2). Tolerances: boundary tangential stress 0.5 % and
    // later-pass stresses 2 % of their largest exact value, displacements 4 % (the constant
    // elements' displacements are the least accurate figure, about 3 %). Measured: 0.005 %,
    // 1.2 % and 3.3 %.
    struct Case {
        const char *name;
        float sxx, syy, p;
    };
    const Case cases[] = {
        {"hydrostatic", 10.0f, 10.0f, 0.0f},
        {"hydrostatic with pressure", 10.0f, 10.0f, 4.0f},
        {"biaxial, vertical major", 5.0f, 10.0f, 0.0f},
        {"biaxial, horizontal major, with pressure", 12.0f, 4.0f, 3.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start_model(0, 0);
        add_circle(1.0f, 40);
        finish_uniform_model(c.sxx, c.syy);
        if (c.p != 0.0f) apply_pressure(1, 40, c.p, c.p);
        compute_pass();
        check_boundary_pass(c.sxx, c.syy, c.p);
        for (int32_t pass = 1; pass <= 2; ++pass) {
            SCOPED_TRACE(testing::Message() << "pass " << pass);
            advance_points();
            compute_pass();
            check_later_pass(c.sxx, c.syy, c.p);
        }
    }
}

TEST_F(EngineTest, WorkedExampleBoundaryStressIsInTheElementFrame) {
    // The bundled example: radius 5, 24 elements, field (10, 20), 0.5 applied on the whole
    // boundary, 20 sweeps. Element 7 (midpoint at bearing 97.5 deg) once got 39.0 / 10.3 from
    // field components added in x and y to element-frame sums; the closed form is 48.8 / 0.5.
    start_model(0, 0);
    control.solver_sweeps = 20;
    add_arc(0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 0.0f, 180.0f, 12);
    add_arc(0.0f, 0.0f, 5.0f, 1.0f, 0.0f, 180.0f, 360.0f, 12);
    finish_uniform_model(10.0f, 20.0f);
    apply_pressure(1, 24, 0.5f, 0.5f);
    compute_pass();
    const double t = std::atan2(model.point_y[6], model.point_x[6]);
    EXPECT_NEAR(model.stress_1[6], kirsch_boundary_stress(10.0, 20.0, 0.5, t), 0.05);
    EXPECT_NEAR(model.stress_3[6], 0.5, 0.005);
}

TEST_F(EngineTest, EllipticalOpeningMatchesInglis) {
    // Semi-axes 2 along x and 1 along y, 48 elements; tangential boundary stress at the
    // eccentric angle of each midpoint, within 1 % of its largest exact value (measured 0.13 %).
    struct Case {
        const char *name;
        float sxx, syy;
    };
    const Case cases[] = {
        {"hydrostatic", 10.0f, 10.0f},
        {"across the long axis", 2.0f, 10.0f},
        {"along the long axis", 10.0f, 2.0f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start_model(0, 0);
        add_arc(0.0f, 0.0f, 2.0f, 0.5f, 90.0f, 0.0f, 180.0f, 24);
        add_arc(0.0f, 0.0f, 2.0f, 0.5f, 90.0f, 180.0f, 360.0f, 24);
        finish_uniform_model(c.sxx, c.syy);
        compute_pass();
        ErrorMeasure tangential;
        for (int32_t i = 0; i < control.point_count; ++i) {
            double along, normal, shear;
            stress_components(i, &along, &normal, &shear);
            const double eta = std::atan2(model.point_y[i] / 1.0, model.point_x[i] / 2.0);
            tangential.add(along, inglis_boundary_stress(c.sxx, c.syy, 2.0, 1.0, eta));
        }
        EXPECT_LT(tangential.relative(), 0.01);
    }
}

TEST_F(EngineTest, SymmetricModelsEqualTheFullModel) {
    // Biaxial field with a pressure, passes 0..2: the quarter with both mirrors and the half
    // with half-turn symmetry give the full model's stresses and displacements at their points.
    constexpr int32_t kPasses = 3;
    constexpr int32_t kValues = 5;
    auto point_values = [](int32_t i, double *values) {
        stress_components(i, &values[0], &values[1], &values[2]);
        values[3] = model.disp_x[i];
        values[4] = model.disp_y[i];
    };
    auto run_passes = [&](int32_t count, double(*values)[kRokaMaxElements][kValues]) {
        finish_uniform_model(5.0f, 10.0f);
        apply_pressure(1, count, 2.0f, 2.0f);
        for (int32_t pass = 0; pass < kPasses; ++pass) {
            if (pass > 0) advance_points();
            compute_pass();
            for (int32_t i = 0; i < count; ++i) point_values(i, values[pass][i]);
        }
    };
    static double full[kPasses][kRokaMaxElements][kValues];
    static double part[kPasses][kRokaMaxElements][kValues];
    start_model(0, 0);
    add_arc(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 180.0f, 20);
    add_arc(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 180.0f, 360.0f, 20);
    run_passes(40, full);
    struct Case {
        const char *name;
        int32_t x_axis_symmetry, y_axis_symmetry;
        float bearing_2;
        int32_t count;
    };
    const Case cases[] = {
        {"quarter, both mirrors", 1, 1, 90.0f, 10},
        {"half, half-turn", 1, -1, 180.0f, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        start_model(c.x_axis_symmetry, c.y_axis_symmetry);
        add_arc(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, c.bearing_2, c.count);
        run_passes(c.count, part);
        for (int32_t pass = 0; pass < kPasses; ++pass) {
            for (int32_t i = 0; i < c.count; ++i) {
                for (int32_t v = 0; v < kValues; ++v) {
                    // Stresses of order 10, displacements of order 0.01: rounding of the
                    // single-precision sums and of the recomputed element ends.
                    const double tolerance = v < 3 ? 2e-4 : 2e-7;
                    EXPECT_NEAR(part[pass][i][v], full[pass][i][v], tolerance)
                        << "pass " << pass << " point " << i + 1 << " value " << v;
                }
            }
        }
    }
}
