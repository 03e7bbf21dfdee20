// hoek_brown_test.cpp: the Hoek-Brown criterion, original and generalised, and the GSI constants
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/failure.h"
#include "tests/engine/strength_checks.h"

namespace {
// The generalised criterion written out: sigma1f = sigma3 + ucs (mb sigma3 / ucs + s)^a.
struct Envelope {
    double ucs, mb, s, a;
    double major(double s3) const { return s3 + ucs * std::pow(mb * s3 / ucs + s, a); }
    double tensile() const { return -s * ucs / mb; }
    // The failure plane from sigma1, 45 - phi_i / 2, phi_i the friction angle of the envelope's
    // tangent (sin phi_i = (k - 1) / (k + 1), k its slope, here by central differences) at the
    // point whose sigma1 - sigma3 is the state's.
    double shear_angle(double s1, double s3) const {
        const double at = ucs * (std::pow((s1 - s3) / ucs, 1.0 / a) - s) / mb;
        const double h = 1e-5 * std::fmax(1.0, std::fabs(at));
        const double k = (major(at + h) - major(at - h)) / (2.0 * h);
        const double phi = std::asin((k - 1.0) / (k + 1.0)) * 180.0 / M_PI;
        return 45.0 - 0.5 * phi;
    }
};

uint64_t bits(double value) {
    uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b;
}
}  // namespace

TEST(HoekBrown, GeneralisedFollowsItsFormula) {
    // GSI 60, mi 10, D 0 rounded: sigma_t = -0.4881, sigma1f(0) = 10.67, sigma1f(5) = 41.05.
    const Envelope rock{100.0, 2.397, 0.0117, 0.503};
    const double t = rock.tensile();
    const StateCase cases[] = {
        {"shear, no failure", 5, 0, Measure::kShear, FailureKind::kNone},
        {"shear failure, unconfined", 20, 0, Measure::kShear, FailureKind::kShear},
        {"confined, no failure", 30, 5, Measure::kShear, FailureKind::kNone},
        {"confined failure", 60, 5, Measure::kShear, FailureKind::kShear},
        // Close to sigma_t the envelope lies below 0: a compressed state fails in shear there.
        {"just inside the tensile strength", 5, 0.999 * t, Measure::kShear, FailureKind::kShear},
        {"on the tensile strength", 5, t, Measure::kTensile, FailureKind::kTension},
        {"tensile failure", 5, -1, Measure::kTensile, FailureKind::kTension},
        {"biaxial tension inside the strength", -0.1, -0.3, Measure::kTensile, FailureKind::kNone},
        {"biaxial tension beyond the strength", -0.1, -1, Measure::kTensile, FailureKind::kTension},
        {"small stress_1 raised to the floor", 5e-5, 0, Measure::kShear, FailureKind::kNone},
        {"small negative stress_1 raised to the floor", -5e-5, 0, Measure::kShear,
         FailureKind::kNone},
        {"stress_1 just beyond the floor in tension", -2e-4, -0.3, Measure::kTensile,
         FailureKind::kNone},
    };
    const RockStrength strength = generalised_hoek_brown(rock.ucs, rock.mb, rock.s, rock.a);
    EXPECT_EQ(tensile_strength_of(strength), t);
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const double ratio = c.measure == Measure::kShear
                                 ? rock.major(c.stress_3) / floored(c.stress_1)
                                 : t / c.stress_3;
        expect_assessed(strength, c.stress_1, c.stress_3, ratio, c.kind,
                        rock.shear_angle(floored(c.stress_1), c.stress_3));
    }
}

TEST(HoekBrown, WithoutTensileStrength) {
    // s = 0: sigma_t = 0, and the state at zero sigma3 takes the limit of complete tensile
    // failure, as roka's original form does.
    const RockStrength rock = generalised_hoek_brown(100.0, 2.397, 0.0, 0.503);
    expect_assessed(rock, 20.0, 0.0, 0.0, FailureKind::kTension, 0.0);
    expect_assessed(rock, 20.0, -5.0, 0.0, FailureKind::kTension, 0.0);
    const double ratio = (1.0 + 100.0 * std::pow(2.397 / 100.0, 0.503)) / 20.0;
    const Envelope envelope{100.0, 2.397, 0.0, 0.503};
    expect_assessed(rock, 20.0, 1.0, ratio, FailureKind::kShear, envelope.shear_angle(20.0, 1.0));
}

TEST(HoekBrown, GsiConstantsMatchPublishedValues) {
    // Each to the digits quoted. The row quoted to us as GSI 60 (mb 1.677, s 0.0039) is GSI 50:
    // for GSI 60, s = 0.0039 needs D = 0.6 and then mb = 1.677 needs mi = 12.9, while GSI 50,
    // mi 10, D 0 gives both. D = 1 and GSI 100 are worked out by hand; intact rock (GSI 100) is
    // the original form with mb = mi and s = 1.
    const struct {
        double gsi, mi, disturbance;
        double mb, s, a;
        double mb_tolerance, s_tolerance, a_tolerance;
    } cases[] = {
        {60, 10, 0, 2.397, 0.0117, 0.503, 5e-4, 5e-5, 5e-4},
        {50, 10, 0, 1.677, 0.0039, 0.506, 5e-4, 5e-5, 5e-4},
        {60, 10, 1, 0.5743, 0.001273, 0.5028, 5e-5, 5e-7, 5e-5},
        {100, 25, 0.5, 25.0, 1.0, 0.5, 1e-12, 1e-12, 1e-12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.gsi);
        SCOPED_TRACE(c.disturbance);
        const RockStrength rock = hoek_brown_from_gsi(80.0, c.gsi, c.mi, c.disturbance);
        EXPECT_EQ(rock.criterion, StrengthCriterion::kHoekBrown);
        EXPECT_FALSE(rock.original);
        EXPECT_EQ(rock.ucs, 80.0);
        EXPECT_NEAR(rock.mb, c.mb, c.mb_tolerance);
        EXPECT_NEAR(rock.s, c.s, c.s_tolerance);
        EXPECT_NEAR(rock.a, c.a, c.a_tolerance);
    }
}

TEST(HoekBrown, OriginalFormIsRokasAssessmentToTheBit) {
    struct Case {
        const char *name;
        double ucs, m, s, stress_1, stress_3;
    };
    // The branches of roka's assessment; ucs 100, m 10, s 1: sigma_t = -9.902.
    const Case cases[] = {
        {"shear, no failure", 100, 10, 1, 50, 0},
        {"shear failure", 100, 10, 1, 150, 0},
        {"confined", 100, 10, 1, 150, 20},
        {"confined failure", 73.5, 7.3, 0.31, 260.1, 13.7},
        {"tensile failure", 100, 10, 1, 5, -20},
        {"stress_3 on the tensile strength", 100, 3, 4, 10, -100},
        {"small stress_1", 100, 10, 1, 5e-5, 0},
        {"small negative stress_1", 100, 10, 1, -5e-5, 0},
        {"s zero, stress_3 zero", 100, 10, 0, 20, 0},
        {"s zero, stress_3 tensile", 100, 10, 0, 20, -5},
        {"biaxial tension inside the strength", 100, 10, 1, -3, -5},
        {"biaxial tension beyond the strength", 100, 10, 1, -3, -20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const HoekBrown today{c.ucs, c.m, c.s, 180.0 / 3.14159265358979323846};
        double s1 = c.stress_1, ratio = 0.0, angle = 0.0;
        assess_point_failure(today, s1, c.stress_3, ratio, angle);
        double new_s1 = c.stress_1, new_ratio = 5.0, new_angle = 5.0;
        assess_strength(original_hoek_brown(c.ucs, c.m, c.s), new_s1, c.stress_3, new_ratio,
                        new_angle);
        EXPECT_EQ(bits(new_ratio), bits(ratio));
        EXPECT_EQ(bits(new_angle), bits(angle));
        EXPECT_EQ(bits(new_s1), bits(s1));
    }
}

TEST(HoekBrown, GeneralisedAtOneHalfHasRokasShearAngle) {
    // Where both forms assess shear (sigma3 above -s ucs / m and the original's sigma_t), the
    // generalised form with a = 0.5 is the same criterion: factor and angle agree to rounding.
    const struct {
        double ucs, m, s, stress_1, stress_3;
    } cases[] = {{100, 10, 1, 150, 0},
                 {100, 10, 1, 300, 20},
                 {100, 10, 1, 120, -5},
                 {50, 5, 0.01, 30, 1},
                 {50, 5, 0.01, 400, 60}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stress_1);
        double s1 = c.stress_1, ratio = 0.0, angle = 0.0;
        assess_strength(original_hoek_brown(c.ucs, c.m, c.s), s1, c.stress_3, ratio, angle);
        ASSERT_LE(ratio, 1.0);
        ASSERT_LT(angle, 90.0);
        double g1 = c.stress_1, g_ratio = 0.0, g_angle = 0.0;
        assess_strength(generalised_hoek_brown(c.ucs, c.m, c.s, 0.5), g1, c.stress_3, g_ratio,
                        g_angle);
        EXPECT_NEAR(g_ratio, ratio, 1e-13);
        EXPECT_NEAR(g_angle, angle, 1e-10);
    }
}
