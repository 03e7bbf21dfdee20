// failure.cpp: Hoek-Brown strength ratio and failure angle at the result points
#include <cmath>

#include "analysis/model_arrays.h"
#include "engine/engine.h"

namespace {
// Smallest magnitude of stress_1 the ratio divides by.
constexpr float kMinMajorStress = 1.0e-4f;
// Failure angle that marks tensile failure, degrees.
constexpr float kTensileAngle = 90.0f;
}  // namespace

void assess_failure() {
    const double ucs = control.ucs;
    const double m = control.hb_m;
    const double s = control.hb_s;
    const double tensile_strength = (m - std::sqrt(m * m + 4.0 * s)) * ucs * 0.5;  // negative
    for (int32_t i = 0; i < control.point_count; ++i) {
        model.fail_angle[i] = 0.0f;
        if (std::fabs(model.stress_1[i]) < kMinMajorStress) model.stress_1[i] = kMinMajorStress;
        const double s1 = model.stress_1[i];
        const double s3 = model.stress_3[i];
        if (tensile_strength < s3) {
            const double root = std::sqrt(ucs * m * s3 + ucs * s * ucs);
            model.strength_ratio[i] = static_cast<float>((root + s3) / s1);
            if (model.strength_ratio[i] <= 1.0f) {
                const double tau_m = (s1 - s3) * 0.5;
                const double q = ucs * m * 0.25;
                const double w = std::sqrt(tau_m * tau_m + q * tau_m);
                model.fail_angle[i] =
                    static_cast<float>(180.0 / control.pi * std::atan(w / (0.5 * q)) * 0.5);
            }
        } else if (s3 == 0.0) {
            // Only with hb_s = 0: the tensile strength is zero too, and the limit of the
            // ratio at zero stress is taken as complete tensile failure.
            model.strength_ratio[i] = 0.0f;
            model.fail_angle[i] = kTensileAngle;
        } else {
            model.strength_ratio[i] =
                static_cast<float>((m - std::sqrt(m * m + 4.0 * s)) * ucs / (2.0 * s3));
            if (model.strength_ratio[i] <= 1.0f) model.fail_angle[i] = kTensileAngle;
        }
    }
}
