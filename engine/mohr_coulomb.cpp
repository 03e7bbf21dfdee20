// mohr_coulomb.cpp: the Mohr-Coulomb criterion with a tensile cut-off: constants and strengths
#include <algorithm>
#include <cmath>

#include "engine/strength_criteria.h"

namespace {
// The line's own uniaxial tensile strength, where sigma1f is 0: 2 c cos phi / (1 + sin phi).
double line_tensile_strength(double cohesion, double friction_angle_deg) {
    const double phi = friction_angle_deg / kDegreesPerRadian;
    return 2.0 * cohesion * std::cos(phi) / (1.0 + std::sin(phi));
}
}  // namespace

RockStrength mohr_coulomb(double cohesion, double friction_angle_deg, double tensile_strength) {
    RockStrength rock;
    rock.criterion = StrengthCriterion::kMohrCoulomb;
    rock.cohesion = cohesion;
    rock.friction_angle_deg = friction_angle_deg;
    // Beyond the line's own tensile strength the line fails first, in uniaxial tension: a
    // larger cut-off would never act, so the cut-off held is the one that acts.
    rock.tensile_strength =
        std::min(tensile_strength, line_tensile_strength(cohesion, friction_angle_deg));
    return rock;
}

double mohr_coulomb_major_stress(const RockStrength &rock, double sigma3) {
    const double phi = rock.friction_angle_deg / kDegreesPerRadian;
    const double sine = std::sin(phi);
    return sigma3 * (1.0 + sine) / (1.0 - sine) +
           2.0 * rock.cohesion * std::cos(phi) / (1.0 - sine);
}

double mohr_coulomb_tensile_strength(const RockStrength &rock) {
    // Also for a RockStrength filled in directly: the cut-off never beyond the line's own.
    return -std::min(rock.tensile_strength,
                     line_tensile_strength(rock.cohesion, rock.friction_angle_deg));
}

double mohr_coulomb_failure_angle(const RockStrength &rock) {
    // The plane of the line's tangent point on the Mohr circle, 45 - phi / 2 from sigma1.
    return 45.0 - 0.5 * rock.friction_angle_deg;
}
