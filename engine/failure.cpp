// failure.cpp: Hoek-Brown strength factor and failure angle of one stress state
#include "engine/failure.h"

#include <cmath>

template <typename Real>
void assess_point_failure(const HoekBrown &rock, Real &stress_1, Real stress_3,
                          Real &strength_ratio, Real &fail_angle) {
    const double ucs = rock.ucs;
    const double m = rock.m;
    const double s = rock.s;
    const double tensile_strength = (m - std::sqrt(m * m + 4.0 * s)) * ucs * 0.5;  // negative
    fail_angle = 0;
    if (std::fabs(stress_1) < kMinMajorStress) stress_1 = kMinMajorStress;
    const double s1 = stress_1;
    const double s3 = stress_3;
    if (tensile_strength < s3 && s1 < 0.0) {
        // Biaxial tension within the tensile strength: the shear branch would divide by the
        // negative major stress; the tensile measure (above 1) says how far from failure it is.
        strength_ratio = static_cast<Real>(tensile_strength / s3);
    } else if (tensile_strength < s3) {
        const double root = std::sqrt(ucs * m * s3 + ucs * s * ucs);
        strength_ratio = static_cast<Real>((root + s3) / s1);
        if (strength_ratio <= 1) {
            const double tau_m = (s1 - s3) * 0.5;
            const double q = ucs * m * 0.25;
            const double w = std::sqrt(tau_m * tau_m + q * tau_m);
            fail_angle =
                static_cast<Real>(rock.degrees_per_radian * std::atan(w / (0.5 * q)) * 0.5);
        }
    } else if (s3 == 0.0) {
        // Only with s = 0: the tensile strength is zero too, and the limit of the ratio at zero
        // stress is taken as complete tensile failure.
        strength_ratio = 0;
        fail_angle = kTensileFailureAngle;
    } else {
        strength_ratio = static_cast<Real>((m - std::sqrt(m * m + 4.0 * s)) * ucs / (2.0 * s3));
        if (strength_ratio <= 1) fail_angle = kTensileFailureAngle;
    }
}

template void assess_point_failure<float>(const HoekBrown &, float &, float, float &, float &);
template void assess_point_failure<double>(const HoekBrown &, double &, double, double &, double &);
