// strength.cpp: the failure assessment of one stress state by the rock's strength criterion
#include "engine/strength.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/failure.h"
#include "engine/strength_criteria.h"

namespace {
// A criterion's verdict on one state, stress_1 on its floor: the strength factor, and the angle
// the state carries when the factor, in the caller's precision, is at most 1.
struct StrengthOutcome {
    double ratio, failure_angle;
};

// The branches every criterion but the original Hoek-Brown form takes; that one keeps roka's.
StrengthOutcome assess_by_criterion(const RockStrength &rock, double s1, double s3) {
    const double tensile = tensile_strength_of(rock);
    if (tensile < s3 && s1 < 0.0) {
        // Biaxial tension within the tensile strength: the shear branch would divide by the
        // negative major stress; the tensile measure (above 1) says how far from failure it is.
        return {tensile / s3, kTensileFailureAngle};
    }
    if (tensile < s3) {
        const double angle = rock.criterion == StrengthCriterion::kMohrCoulomb
                                 ? mohr_coulomb_failure_angle(rock)
                                 : hoek_brown_failure_angle(rock, s1, s3);
        return {failure_major_stress(rock, s3) / s1, angle};
    }
    // A tensile strength of 0 and no stress: the limit is taken as complete tensile failure.
    if (s3 == 0.0) return {0.0, kTensileFailureAngle};
    return {tensile / s3, kTensileFailureAngle};
}
}  // namespace

template <typename Real>
void assess_strength(const RockStrength &rock, Real &stress_1, Real stress_3, Real &strength_ratio,
                     Real &fail_angle) {
    strength_ratio = 0;
    fail_angle = 0;
    if (rock.criterion == StrengthCriterion::kNone) return;
    if (rock.criterion == StrengthCriterion::kHoekBrown && rock.original) {
        const HoekBrown original{rock.ucs, rock.mb, rock.s, kDegreesPerRadian};
        assess_point_failure(original, stress_1, stress_3, strength_ratio, fail_angle);
        return;
    }
    if (std::fabs(stress_1) < kMinMajorStress) stress_1 = kMinMajorStress;
    const StrengthOutcome outcome = assess_by_criterion(rock, stress_1, stress_3);
    strength_ratio = static_cast<Real>(outcome.ratio);
    // Decided on the stored factor, so that failure_kind() of the stored pair agrees.
    if (strength_ratio <= 1) fail_angle = static_cast<Real>(outcome.failure_angle);
}

template void assess_strength<float>(const RockStrength &, float &, float, float &, float &);
template void assess_strength<double>(const RockStrength &, double &, double, double &, double &);

void assess_strength_with_axis(const RockStrength &rock, double &stress_1, double stress_3,
                               double stress_z, double &strength_ratio, double &fail_angle) {
    if (stress_z > stress_1) {
        double major = stress_z;  // the in-plane stress_1 keeps its value
        assess_strength(rock, major, stress_3, strength_ratio, fail_angle);
        return;
    }
    assess_strength(rock, stress_1, std::min(stress_3, stress_z), strength_ratio, fail_angle);
}

double failure_major_stress(const RockStrength &rock, double sigma3) {
    if (!(sigma3 >= tensile_strength_of(rock))) return std::numeric_limits<double>::quiet_NaN();
    if (rock.criterion == StrengthCriterion::kMohrCoulomb) {
        return mohr_coulomb_major_stress(rock, sigma3);
    }
    return hoek_brown_major_stress(rock, sigma3);
}

double tensile_strength_of(const RockStrength &rock) {
    switch (rock.criterion) {
        case StrengthCriterion::kHoekBrown:
            return hoek_brown_tensile_strength(rock);
        case StrengthCriterion::kMohrCoulomb:
            return mohr_coulomb_tensile_strength(rock);
        case StrengthCriterion::kNone:
            break;
    }
    return std::numeric_limits<double>::quiet_NaN();
}
