// strength.h: the rock strength criteria of the failure assessment
#pragma once

// The criteria a rock's strength may follow. kNone: no assessment.
enum class StrengthCriterion { kNone, kHoekBrown, kMohrCoulomb };

// A rock's strength. Hoek-Brown: sigma1f = sigma3 + ucs (mb sigma3 / ucs + s)^a; with a = 0.5 and
// `original` set it is the original form (m = mb), assessed exactly as roka assesses it.
// Mohr-Coulomb: cohesion, friction angle (degrees) and a tensile cut-off (>= 0, as a strength).
struct RockStrength {
    StrengthCriterion criterion = StrengthCriterion::kNone;
    double ucs = 0.0;
    double mb = 0.0, s = 0.0, a = 0.5;
    bool original = false;
    double cohesion = 0.0, friction_angle_deg = 0.0, tensile_strength = 0.0;
};
