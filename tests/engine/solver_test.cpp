// solver_test.cpp: sweeps of the load solver, its one-element case and the residual warning
#include <gmock/gmock.h>

#include <string>

#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "tests/engine/engine_fixture.h"

namespace {
// A circle of `count` elements in the field (sxx, syy) with pressure p, influence built.
void circle_model(int32_t count, float sxx, float syy, float p, int32_t sweeps) {
    reset_blocks();
    set_material(1000.0f, 0.25f);
    set_symmetry(0, 0);
    control.solver_sweeps = sweeps;
    add_circle(1.0f, count);
    finish_uniform_model(sxx, syy);
    if (p != 0.0f) apply_pressure(1, count, p, p);
    build_influence();
}

// Loads after solve_loads with `sweeps`, its warning kept off the test's output.
std::string loads_after(int32_t sweeps) {
    circle_model(12, 5.0f, 10.0f, 0.0f, sweeps);
    testing::internal::CaptureStderr();
    solve_loads();
    testing::internal::GetCapturedStderr();
    std::string loads;
    for (int32_t i = 0; i < control.source_count; ++i) {
        loads +=
            std::to_string(model.load_shear[i]) + " " + std::to_string(model.load_normal[i]) + " ";
    }
    return loads;
}
}  // namespace

TEST_F(EngineTest, SweepsOfZeroOrLessMakeExactlyOne) {
    const std::string one = loads_after(1);
    EXPECT_EQ(loads_after(0), one);
    EXPECT_EQ(loads_after(-3), one);
    EXPECT_NE(loads_after(2), one);
}

TEST_F(EngineTest, OneElementLoadsEqualTheRightHandSides) {
    // An inclined element so that both right-hand sides are non-zero, with an applied stress
    // so that they differ from the starting loads.
    set_material(1000.0f, 0.25f);
    set_symmetry(0, 0);
    control.solver_sweeps = 1;
    add_line(0.0f, 0.0f, 1.0f, 1.0f, 1);
    finish_uniform_model(10.0f, 20.0f);
    apply_pressure(1, 1, 3.0f, 1.0f);
    build_influence();
    solve_loads();
    EXPECT_NEAR(model.load_shear[0], model.rhs_shear[0], 1e-5f);
    EXPECT_NEAR(model.load_normal[0], model.rhs_normal[0], 1e-5f);
    EXPECT_NEAR(model.rhs_normal[0], 26.0f, 1e-5f);
}

TEST_F(EngineTest, ResidualWarningGoesToStandardErrorOnlyWhenUnsettled) {
    struct Case {
        const char *name;
        float sxx, syy, p;
        int32_t sweeps;
        const char *warning;  // regular expression, or null for none
    };
    const char *const unsettled =
        "Warning: the boundary equations settled only to a relative residual of "
        "[0-9.]+e[-+][0-9]+ after 1 sweep; raise solver_sweeps\n";
    const Case cases[] = {
        {"biaxial, one sweep", 5.0f, 10.0f, 0.0f, 1, unsettled},
        {"biaxial, fifty sweeps", 5.0f, 10.0f, 0.0f, 50, nullptr},
        // Pressure equal to the field: every right-hand side is zero, the start loads are not.
        {"zero right-hand sides, one sweep", 10.0f, 10.0f, 10.0f, 1, unsettled},
        {"zero right-hand sides, fifty sweeps", 10.0f, 10.0f, 10.0f, 50, nullptr},
        // Right-hand sides beyond the 32-bit range: no number of sweeps would help.
        {"overflowing field", 3.0e38f, 1.0e38f, 0.0f, 50,
         "Warning: the boundary equations overflowed the range of 32-bit reals \\(residual "
         "-?(nan|inf) after 50 sweeps\\); check the magnitudes in the model\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        circle_model(40, c.sxx, c.syy, c.p, c.sweeps);
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        solve_loads();
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (c.warning != nullptr) {
            EXPECT_THAT(err, testing::MatchesRegex(c.warning));
        } else {
            EXPECT_EQ(err, "");
        }
    }
}
