// strength_test.cpp: what every criterion shares: no criterion, the strength line, descriptions
#include "engine/strength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "common/failure_kind.h"

namespace {
struct NamedRock {
    const char *name;
    RockStrength rock;
};

const NamedRock kRocks[] = {
    {"original Hoek-Brown", original_hoek_brown(100.0, 10.0, 1.0)},
    {"original Hoek-Brown, s 0", original_hoek_brown(100.0, 10.0, 0.0)},
    {"generalised Hoek-Brown", hoek_brown_from_gsi(100.0, 45.0, 12.0, 0.3)},
    {"Mohr-Coulomb with cut-off", mohr_coulomb(5.0, 35.0, 1.0)},
    {"Mohr-Coulomb without cut-off", mohr_coulomb(5.0, 35.0, 1e30)},
};
}  // namespace

TEST(Strength, NoCriterionAssessesNothing) {
    const RockStrength none;
    double stress_1 = 5e-5, ratio = 3.0, angle = 77.0;
    assess_strength(none, stress_1, -20.0, ratio, angle);
    EXPECT_EQ(ratio, 0.0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(stress_1, 5e-5);
    EXPECT_TRUE(std::isnan(failure_major_stress(none, 10.0)));
    EXPECT_TRUE(std::isnan(tensile_strength_of(none)));
}

TEST(Strength, TheStrengthLineIsWhereTheFactorIsOne) {
    // A chart's line sigma1f(sigma3) and the assessment are one criterion: each state on the
    // line has factor 1 (in tension at sigma_t itself), and below sigma_t there is no line.
    for (const NamedRock &named : kRocks) {
        SCOPED_TRACE(named.name);
        const RockStrength &rock = named.rock;
        const double t = tensile_strength_of(rock);
        ASSERT_LE(t, 0.0);
        for (const double sigma3 : {t, 0.5 * t, 0.0, 2.0, 30.0}) {
            SCOPED_TRACE(sigma3);
            double stress_1 = failure_major_stress(rock, sigma3), ratio = 0.0, angle = 0.0;
            ASSERT_GE(stress_1, sigma3);
            assess_strength(rock, stress_1, sigma3, ratio, angle);
            if (sigma3 == 0.0 && t == 0.0) {
                EXPECT_EQ(ratio, 0.0);  // the limit taken at zero stress with no tensile strength
            } else {
                EXPECT_NEAR(ratio, 1.0, 1e-12);
            }
            EXPECT_EQ(failure_kind(static_cast<float>(ratio), static_cast<float>(angle)),
                      sigma3 == t ? FailureKind::kTension : FailureKind::kShear);
        }
        EXPECT_TRUE(std::isnan(failure_major_stress(rock, t - 1e-9 * (1.0 - t))));
    }
}

TEST(Strength, FloatStatesAgreeWithDouble) {
    // Roka's float values: computed in 64-bit reals all the same, only stored as floats.
    const double states[][2] = {{5, 0}, {30, 0}, {60, 5}, {5, -3}, {-0.2, -0.5}, {5e-5, 0}};
    for (const NamedRock &named : kRocks) {
        SCOPED_TRACE(named.name);
        for (const auto &state : states) {
            double s1 = state[0], ratio = 0.0, angle = 0.0;
            assess_strength(named.rock, s1, state[1], ratio, angle);
            float f1 = static_cast<float>(state[0]), f_ratio = 0.0f, f_angle = 0.0f;
            assess_strength(named.rock, f1, static_cast<float>(state[1]), f_ratio, f_angle);
            EXPECT_NEAR(f_ratio, ratio, 1e-6 * std::fabs(ratio)) << state[0] << ", " << state[1];
            EXPECT_NEAR(f_angle, angle, 1e-5);
            EXPECT_FLOAT_EQ(f1, static_cast<float>(s1));
        }
    }
}

TEST(Strength, FactorRoundedToOneInFloatKeepsItsKind) {
    // Biaxial tension at sigma3 = -1 with sigma_t = -(1 + 1e-8): the factor 1 + 1e-8 is stored
    // as 1.0f, a failure, and the stored angle makes it the tension it is.
    const RockStrength rocks[] = {mohr_coulomb(5.0, 35.0, 1.00000001),
                                  generalised_hoek_brown(100.0, 1.0, 0.0100000001, 0.55)};
    for (const RockStrength &rock : rocks) {
        SCOPED_TRACE(strength_description(rock));
        ASSERT_LT(tensile_strength_of(rock), -1.0);
        float stress_1 = -0.5f, ratio = 0.0f, angle = 0.0f;
        assess_strength(rock, stress_1, -1.0f, ratio, angle);
        EXPECT_EQ(ratio, 1.0f);
        EXPECT_EQ(failure_kind(ratio, angle), FailureKind::kTension);
    }
}

TEST(Strength, DescriptionsNameTheCriterionAndItsConstants) {
    const struct {
        RockStrength rock;
        const char *text;
    } cases[] = {
        {original_hoek_brown(100.0, 10.0, 1.0), "Hoek-Brown (original): UCS 100, m 10, s 1"},
        {hoek_brown_from_gsi(100.0, 60.0, 10.0, 0.0),
         "Hoek-Brown (generalised): UCS 100, mb 2.397, s 0.01174, a 0.5028"},
        {mohr_coulomb(5.0, 35.0, 1.0), "Mohr-Coulomb: c 5, phi 35 deg, tensile cut-off 1"},
        // Without a cut-off the line's own tensile strength, 2 c cos phi / (1 + sin phi).
        {mohr_coulomb(5.0, 35.0, std::numeric_limits<double>::infinity()),
         "Mohr-Coulomb: c 5, phi 35 deg, tensile cut-off 5.206"},
        {RockStrength{}, "no strength criterion"},
    };
    for (const auto &c : cases) EXPECT_EQ(strength_description(c.rock), c.text);
}

// With a third principal stress along the axis the criterion takes the largest and least of the
// three. Mohr-Coulomb c 5, phi 30 (sigma1f = 3 sigma3 + 17.320508), cut-off 1; generalised
// Hoek-Brown UCS 100, mb 2, s 0.01, a 0.5 (sigma1f = sigma3 + 100 sqrt(0.02 sigma3 + 0.01)).
TEST(Strength, TheAxisStressEntersWhereItIsTheLargestOrTheLeast) {
    const RockStrength mc = mohr_coulomb(5.0, 30.0, 1.0);
    const RockStrength hb = generalised_hoek_brown(100.0, 2.0, 0.01, 0.5);
    struct Case {
        const char *name;
        const RockStrength &rock;
        double stress_1, stress_3, stress_z;
        double factor;  // by hand
        FailureKind kind;
    };
    const Case cases[] = {
        {"MC axis between", mc, 30.0, 2.0, 10.0, 23.320508 / 30.0, FailureKind::kShear},
        {"MC axis largest", mc, 30.0, 2.0, 40.0, 23.320508 / 40.0, FailureKind::kShear},
        {"MC axis least", mc, 30.0, 2.0, 0.5, 18.820508 / 30.0, FailureKind::kShear},
        // In-plane the state fails in shear; the axis in tension beyond the cut-off breaks it so.
        {"MC axis in tension", mc, 30.0, 2.0, -2.0, 0.5, FailureKind::kTension},
        {"MC strong between", mc, 8.0, 4.0, 6.0, 29.320508 / 8.0, FailureKind::kNone},
        {"HB axis largest", hb, 30.0, 5.0, 50.0, 38.166248 / 50.0, FailureKind::kShear},
        {"HB axis least", hb, 30.0, 5.0, 1.0, 18.320508 / 30.0, FailureKind::kShear},
        {"HB strong between", hb, 30.0, 5.0, 20.0, 38.166248 / 30.0, FailureKind::kNone},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        double stress_1 = c.stress_1, ratio = 0.0, angle = 0.0;
        assess_strength_with_axis(c.rock, stress_1, c.stress_3, c.stress_z, ratio, angle);
        EXPECT_NEAR(ratio, c.factor, 1e-7);
        EXPECT_EQ(failure_kind(static_cast<float>(ratio), static_cast<float>(angle)), c.kind);
        EXPECT_EQ(stress_1, c.stress_1);
        if (c.stress_z >= c.stress_3 && c.stress_z <= c.stress_1) {
            // Between the in-plane two, the plane assessment to the bit.
            double plane_1 = c.stress_1, plane_ratio = 0.0, plane_angle = 0.0;
            assess_strength(c.rock, plane_1, c.stress_3, plane_ratio, plane_angle);
            EXPECT_EQ(ratio, plane_ratio);
            EXPECT_EQ(angle, plane_angle);
        }
    }
    // A tiny in-plane stress_1 keeps its value when the axis stress is the largest: the floor
    // belongs to the stress the factor divides by.
    double stress_1 = 5e-5, ratio = 0.0, angle = 0.0;
    assess_strength_with_axis(mc, stress_1, -0.5, 10.0, ratio, angle);
    EXPECT_EQ(stress_1, 5e-5);
    EXPECT_NEAR(ratio, 15.820508 / 10.0, 1e-7);
}
