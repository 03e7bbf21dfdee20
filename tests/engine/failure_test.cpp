// failure_test.cpp: Hoek-Brown strength ratios and failure angles
#include "engine/failure.h"

#include <cmath>

#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"
#include "tests/engine/engine_fixture.h"

TEST_F(EngineTest, HoekBrownRatiosAndAngles) {
    struct Case {
        const char *name;
        float ucs, m, s, stress_1, stress_3;
        float ratio, angle, stored_stress_1;
    };
    // ucs 100, m 10, s 1: tensile strength -9.902. With m 3, s 4 it is exactly -100.
    const Case cases[] = {
        {"shear, no failure", 100, 10, 1, 50, 0, 2.0f, 0.0f, 50},
        {"shear failure", 100, 10, 1, 150, 0, 0.666667f, 25.659f, 150},
        {"confined, no failure", 100, 10, 1, 150, 20, 1.288f, 0.0f, 150},
        {"tensile failure", 100, 10, 1, 5, -20, 0.4951f, 90.0f, 5},
        {"small stress_1 clamped", 100, 10, 1, 0.00005f, 0, 1.0e6f, 0.0f, 1.0e-4f},
        {"small negative stress_1 clamped", 100, 10, 1, -0.00005f, 0, 1.0e6f, 0.0f, 1.0e-4f},
        // On the tensile strength: tensile branch (the shear branch would give ratio 0).
        {"stress_3 on the tensile strength", 100, 3, 4, 10, -100, 1.0f, 90.0f, 10},
        // s = 0 makes the tensile strength 0; stress_3 = 0 takes the limit, not 0 / 0.
        {"s zero, stress_3 zero", 100, 10, 0, 20, 0, 0.0f, 90.0f, 20},
        {"s zero, stress_3 tensile", 100, 10, 0, 20, -5, 0.0f, 90.0f, 20},
        // Biaxial tension within the tensile strength: the tensile measure -9.902 / -5, no failure.
        {"biaxial tension inside the strength", 100, 10, 1, -3, -5, 1.98039f, 0.0f, -3},
        {"biaxial tension, stress_1 just below the floor", 100, 10, 1, -0.0002f, -5, 1.98039f, 0.0f,
         -0.0002f},
        // Beyond the tensile strength a negative major stress keeps the tensile branch.
        {"biaxial tension beyond the strength", 100, 10, 1, -3, -20, 0.4951f, 90.0f, -3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reset_blocks();
        control.pi = 4.0f * std::atan(1.0f);
        control.ucs = c.ucs;
        control.hb_m = c.m;
        control.hb_s = c.s;
        control.point_count = 1;
        model.stress_1[0] = c.stress_1;
        model.stress_3[0] = c.stress_3;
        model.fail_angle[0] = 77.0f;  // left from an earlier pass: must be reset
        assess_failure();
        EXPECT_NEAR(model.strength_ratio[0], c.ratio, 1e-4f * std::fmax(1.0f, std::fabs(c.ratio)));
        EXPECT_NEAR(model.fail_angle[0], c.angle, 1e-3f);
        EXPECT_FLOAT_EQ(model.stress_1[0], c.stored_stress_1);
        // One stress state on its own gives the same numbers.
        float stress_1 = c.stress_1, ratio = 0.0f, angle = 77.0f;
        assess_point_failure(pass_strength(), stress_1, c.stress_3, ratio, angle);
        EXPECT_EQ(ratio, model.strength_ratio[0]);
        EXPECT_EQ(angle, model.fail_angle[0]);
        EXPECT_EQ(stress_1, model.stress_1[0]);
    }
}
