// strength_checks.h: one stress state's assessment checked against values the test works out
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "common/failure_kind.h"
#include "engine/strength.h"

// How a state's strength factor is formed: sigma1f(sigma3) / sigma1, or sigma_t / sigma3.
enum class Measure { kShear, kTensile };

// One row of a criterion's table of states.
struct StateCase {
    const char *name;
    double stress_1, stress_3;
    Measure measure;
    FailureKind kind;
};

// stress_1 as the assessment divides by it: below 1.0E-4 in magnitude it becomes 1.0E-4 (held
// as a float, as roka stores it).
inline double floored(double stress_1) {
    return std::fabs(stress_1) < 1.0e-4 ? static_cast<double>(1.0e-4f) : stress_1;
}

// assess_strength on (stress_1, stress_3) gives `ratio` (to 1e-12 relative), the kind `kind` by
// failure_kind() of the pair it stores, and the angle of that kind: `shear_angle` (to 1e-6
// degrees) in shear, 90 in tension, 0 without failure; stress_1 comes back on its floor.
inline void expect_assessed(const RockStrength &rock, double stress_1, double stress_3,
                            double ratio, FailureKind kind, double shear_angle) {
    double s1 = stress_1, got_ratio = -7.0, got_angle = 77.0;  // left from before: overwritten
    assess_strength(rock, s1, stress_3, got_ratio, got_angle);
    EXPECT_NEAR(got_ratio, ratio, 1e-12 * std::fmax(1.0, std::fabs(ratio)));
    EXPECT_EQ(failure_kind(static_cast<float>(got_ratio), static_cast<float>(got_angle)), kind);
    const double angle = kind == FailureKind::kShear     ? shear_angle
                         : kind == FailureKind::kTension ? 90.0
                                                         : 0.0;
    EXPECT_NEAR(got_angle, angle, 1e-6);
    EXPECT_EQ(s1, floored(stress_1));
}
