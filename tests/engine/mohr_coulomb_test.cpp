// mohr_coulomb_test.cpp: the Mohr-Coulomb criterion with and without its tensile cut-off
#include <cmath>
#include <limits>

#include "tests/engine/strength_checks.h"

namespace {
// The line written out through its passive ratio: sigma1f = sigma3 tan^2(45 + phi / 2) +
// 2 c tan(45 + phi / 2); its own tensile strength is -2 c / tan(45 + phi / 2).
struct Line {
    double cohesion, phi_deg;
    double root() const { return std::tan((45.0 + 0.5 * phi_deg) * M_PI / 180.0); }
    double major(double s3) const { return s3 * root() * root() + 2.0 * cohesion * root(); }
    double own_tensile() const { return -2.0 * cohesion / root(); }
};

void expect_table(const RockStrength &rock, const Line &line, double tensile,
                  const StateCase *cases, size_t count) {
    for (size_t n = 0; n < count; ++n) {
        const StateCase &c = cases[n];
        SCOPED_TRACE(c.name);
        const double ratio = c.measure == Measure::kShear
                                 ? line.major(c.stress_3) / floored(c.stress_1)
                                 : tensile / c.stress_3;
        expect_assessed(rock, c.stress_1, c.stress_3, ratio, c.kind, 45.0 - 0.5 * line.phi_deg);
    }
}
}  // namespace

TEST(MohrCoulomb, WithTensileCutOff) {
    // c 5, phi 35: UCS 19.21, the line's own tensile strength -5.206; the cut-off -1.
    const Line line{5.0, 35.0};
    const RockStrength rock = mohr_coulomb(5.0, 35.0, 1.0);
    EXPECT_EQ(tensile_strength_of(rock), -1.0);
    const StateCase cases[] = {
        {"shear, no failure", 10, 0, Measure::kShear, FailureKind::kNone},
        {"shear failure", 30, 0, Measure::kShear, FailureKind::kShear},
        {"confined, no failure", 40, 10, Measure::kShear, FailureKind::kNone},
        {"confined failure", 80, 10, Measure::kShear, FailureKind::kShear},
        {"tension inside the cut-off", 10, -0.5, Measure::kShear, FailureKind::kNone},
        {"on the cut-off", 10, -1, Measure::kTensile, FailureKind::kTension},
        {"beyond the cut-off", 10, -2, Measure::kTensile, FailureKind::kTension},
        {"biaxial tension inside the cut-off", -0.2, -0.5, Measure::kTensile, FailureKind::kNone},
        {"biaxial tension beyond the cut-off", -0.5, -2, Measure::kTensile, FailureKind::kTension},
        {"small stress_1 raised to the floor", 5e-5, 0, Measure::kShear, FailureKind::kNone},
    };
    expect_table(rock, line, -1.0, cases, std::size(cases));
}

TEST(MohrCoulomb, WithoutCutOffTheLineIsTheTensileStrength) {
    // No cut-off (infinite), or one beyond the line's own tensile strength, which the line
    // reaches first: both leave the line's -2 c cos phi / (1 + sin phi).
    const Line line{5.0, 35.0};
    for (const double cut_off : {std::numeric_limits<double>::infinity(), 8.0}) {
        SCOPED_TRACE(cut_off);
        const RockStrength rock = mohr_coulomb(5.0, 35.0, cut_off);
        EXPECT_NEAR(tensile_strength_of(rock), line.own_tensile(), 1e-12);
        const StateCase cases[] = {
            // Beyond a cut-off of 1 but within the line.
            {"tension, no failure", 10, -2, Measure::kShear, FailureKind::kNone},
            {"tension, shear failure", 5, -4, Measure::kShear, FailureKind::kShear},
            {"beyond the line's tensile strength", 10, -6, Measure::kTensile,
             FailureKind::kTension},
            {"biaxial tension inside", -1, -4, Measure::kTensile, FailureKind::kNone},
        };
        expect_table(rock, line, tensile_strength_of(rock), cases, std::size(cases));
    }
}

TEST(MohrCoulomb, NoTensileStrengthAndNoFriction) {
    // A cut-off of 0: any tension fails, and zero sigma3 takes the limit of complete tensile
    // failure, as the Hoek-Brown forms with s = 0 do.
    const RockStrength no_tension = mohr_coulomb(5.0, 35.0, 0.0);
    expect_assessed(no_tension, 10.0, 0.0, 0.0, FailureKind::kTension, 0.0);
    expect_assessed(no_tension, 10.0, -0.01, 0.0, FailureKind::kTension, 0.0);
    // phi = 0 (Tresca): sigma1f = sigma3 + 2 c, the plane at 45 degrees.
    const RockStrength tresca = mohr_coulomb(5.0, 0.0, 1.0);
    expect_assessed(tresca, 20.0, 4.0, 14.0 / 20.0, FailureKind::kShear, 45.0);
}
