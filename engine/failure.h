// failure.h: the Hoek-Brown assessment of one stress state
#pragma once

// The rock's strength: uniaxial compressive strength of intact rock and the Hoek-Brown
// constants m and s.
struct HoekBrown {
    double ucs, m, s;
    // 180 / pi, in the precision of the caller's pi.
    double degrees_per_radian;
};

// Smallest magnitude of stress_1 the strength factor divides by: a smaller one is raised to it.
constexpr float kMinMajorStress = 1.0e-4f;
// Failure angle that marks tensile failure, degrees.
constexpr float kTensileFailureAngle = 90.0f;

// Strength factor and failure angle (degrees) of one stress state, computed in 64-bit reals and
// stored in Real; stress_1 is raised to the 1.0E-4 floor first, as the ratio divides by it.
template <typename Real>
void assess_point_failure(const HoekBrown &rock, Real &stress_1, Real stress_3,
                          Real &strength_ratio, Real &fail_angle);
