// failure.cpp: Hoek-Brown strength ratio and failure angle at the result points
#include "engine/failure.h"

#include <cmath>

#include "analysis/model_arrays.h"
#include "engine/engine.h"

namespace {
// Smallest magnitude of stress_1 the ratio divides by.
constexpr float kMinMajorStress = 1.0e-4f;
// Failure angle that marks tensile failure, degrees.
constexpr float kTensileAngle = 90.0f;
}  // namespace

void assess_point_failure(float &stress_1, float stress_3, float &strength_ratio,
                          float &fail_angle) {
    const double ucs = control.ucs;
    const double m = control.hb_m;
    const double s = control.hb_s;
    const double tensile_strength = (m - std::sqrt(m * m + 4.0 * s)) * ucs * 0.5;  // negative
    fail_angle = 0.0f;
    if (std::fabs(stress_1) < kMinMajorStress) stress_1 = kMinMajorStress;
    const double s1 = stress_1;
    const double s3 = stress_3;
    if (tensile_strength < s3 && s1 < 0.0) {
        // Biaxial tension within the tensile strength: the shear branch would divide by the
        // negative major stress; the tensile measure (above 1) says how far from failure it is.
        strength_ratio = static_cast<float>(tensile_strength / s3);
    } else if (tensile_strength < s3) {
        const double root = std::sqrt(ucs * m * s3 + ucs * s * ucs);
        strength_ratio = static_cast<float>((root + s3) / s1);
        if (strength_ratio <= 1.0f) {
            const double tau_m = (s1 - s3) * 0.5;
            const double q = ucs * m * 0.25;
            const double w = std::sqrt(tau_m * tau_m + q * tau_m);
            fail_angle = static_cast<float>(180.0 / control.pi * std::atan(w / (0.5 * q)) * 0.5);
        }
    } else if (s3 == 0.0) {
        // Only with hb_s = 0: the tensile strength is zero too, and the limit of the
        // ratio at zero stress is taken as complete tensile failure.
        strength_ratio = 0.0f;
        fail_angle = kTensileAngle;
    } else {
        strength_ratio = static_cast<float>((m - std::sqrt(m * m + 4.0 * s)) * ucs / (2.0 * s3));
        if (strength_ratio <= 1.0f) fail_angle = kTensileAngle;
    }
}

void assess_failure() {
    for (int32_t i = 0; i < control.point_count; ++i)
        assess_point_failure(model.stress_1[i], model.stress_3[i], model.strength_ratio[i],
                             model.fail_angle[i]);
}
