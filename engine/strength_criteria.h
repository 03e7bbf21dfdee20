// strength_criteria.h: what each criterion gives the assessment: sigma1f, sigma_t, shear angle
//
// The engine's own: the assessment (strength.cpp) forms the branches once from these.
#pragma once

#include "engine/strength.h"

// 180 / pi in 64-bit reals, as rokamap's elements hold pi.
constexpr double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

// Hoek-Brown, both forms. sigma1f for sigma3 at or above the tensile strength.
double hoek_brown_major_stress(const RockStrength &rock, double sigma3);
double hoek_brown_tensile_strength(const RockStrength &rock);
// Angle (degrees) of the failure plane from sigma1 of the failed state (sigma1, sigma3).
double hoek_brown_failure_angle(const RockStrength &rock, double sigma1, double sigma3);

// Mohr-Coulomb, the same three.
double mohr_coulomb_major_stress(const RockStrength &rock, double sigma3);
double mohr_coulomb_tensile_strength(const RockStrength &rock);
double mohr_coulomb_failure_angle(const RockStrength &rock);
