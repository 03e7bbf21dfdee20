// strength.h: the rock strength criteria of the failure assessment
#pragma once

#include <string>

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

// The original Hoek-Brown criterion of a card model (a = 0.5): the tensile strength is where
// sigma1f is 0, (m - sqrt(m^2 + 4 s)) ucs / 2, and the arithmetic is roka's to the bit.
RockStrength original_hoek_brown(double ucs, double m, double s);

// The generalised Hoek-Brown criterion (Hoek, Carranza-Torres and Corkum 2002) with its constants
// given directly. Its tensile strength is -s ucs / mb, where sigma1f meets sigma3.
RockStrength generalised_hoek_brown(double ucs, double mb, double s, double a);

// The generalised criterion from the rock mass classification by the 2002 formulas:
// mb = mi exp((GSI - 100) / (28 - 14 D)), s = exp((GSI - 100) / (9 - 3 D)),
// a = 1/2 + (exp(-GSI / 15) - exp(-20 / 3)) / 6; D is the disturbance factor (0 to 1).
RockStrength hoek_brown_from_gsi(double ucs, double gsi, double mi, double disturbance);

// Mohr-Coulomb: sigma1f = sigma3 (1 + sin phi) / (1 - sin phi) + 2 c cos phi / (1 - sin phi).
// The tensile strength is the cut-off, at most the line's own uniaxial tensile strength
// 2 c cos phi / (1 + sin phi): a larger cut-off, or an infinite one for none, is that strength.
RockStrength mohr_coulomb(double cohesion, double friction_angle_deg, double tensile_strength);

// Strength factor and failure angle (degrees) of one stress state (compression positive) by the
// rock's criterion, computed in 64-bit reals and stored in Real. stress_1 is first raised to the
// 1.0E-4 floor, as the factor divides by it. In shear the factor is sigma1f(stress_3) / stress_1
// and a failed point's angle is that of its failure plane from the stress_1 direction; with
// stress_3 at or below the tensile strength sigma_t the factor is sigma_t / stress_3 and the angle
// 90 on failure; in biaxial tension within sigma_t the factor is sigma_t / stress_3 (above 1).
// kNone: no assessment, the factor and angle are 0 and stress_1 is left as it is.
template <typename Real>
void assess_strength(const RockStrength &rock, Real &stress_1, Real stress_3, Real &strength_ratio,
                     Real &fail_angle);

// The same for a state whose stress along the axis, stress_z, is a third principal stress: the
// criterion takes the largest and the smallest of the three, and the angle is measured from the
// largest. stress_1 and stress_3 are the in-plane ones; stress_1 takes the floor only when it is
// the largest, so that within [stress_3, stress_1] the result is assess_strength's to the bit.
void assess_strength_with_axis(const RockStrength &rock, double &stress_1, double stress_3,
                               double stress_z, double &strength_ratio, double &fail_angle);

// stress_1 at failure for `sigma3`, for the strength line of a chart; NaN below the tensile
// strength and without a criterion.
double failure_major_stress(const RockStrength &rock, double sigma3);

// The tensile strength sigma_t, compression positive, so at most 0; NaN without a criterion.
double tensile_strength_of(const RockStrength &rock);

// The criterion's name: "Hoek-Brown (original)", "Hoek-Brown (generalised)", "Mohr-Coulomb" or
// "no strength criterion".
std::string strength_criterion_name(const RockStrength &rock);

// One line naming the criterion and its constants (4 significant digits), for the notes of
// figures and tables: "Hoek-Brown (original): UCS 100, m 10, s 1",
// "Hoek-Brown (generalised): UCS 100, mb 2.397, s 0.01174, a 0.5028",
// "Mohr-Coulomb: c 5, phi 35 deg, tensile cut-off 1", "no strength criterion".
std::string strength_description(const RockStrength &rock);
