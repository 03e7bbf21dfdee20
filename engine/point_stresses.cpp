// point_stresses.cpp: field plus induced stresses at the result points and their principal values
#include "engine/point_stresses.h"

#include <cmath>

#include "analysis/model_arrays.h"
#include "engine/engine.h"
#include "engine/point_kernels.h"

void principal_stresses(float a, float b, float t, float *major, float *minor, float *direction) {
    const double d = (static_cast<double>(a) - b) * 0.5;
    const double radius = std::sqrt(d * d + static_cast<double>(t) * t) * 0.5;  // Mohr's circle
    const double mean = (static_cast<double>(a) + b) * 0.25;
    *major = static_cast<float>(mean + radius);
    *minor = static_cast<float>(mean - radius);
    double w = 2.0 * radius + t - d;
    if (w == 0.0) w = 1.0e-5;  // the uniaxial state along axis 1 and A = B with T < 0
    *direction = static_cast<float>(std::atan(2.0 * d / w + 1.0));
}

void point_stresses() {
    const bool boundary_pass = control.pass_no == 0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        const double sxx = model.field_sxx[i];
        const double syy = model.field_syy[i];
        // Twice the stress components; 32-bit sums, stored after every update.
        float a = static_cast<float>(2.0 * sxx);
        float b = static_cast<float>(2.0 * syy);
        float t = 0.0f;
        if (boundary_pass) {
            // The induced part is in the element's frame at pass 0, so the field is taken there.
            const double nx = model.norm_x[i];
            const double ny = model.norm_y[i];
            a = static_cast<float>(2.0 * (sxx * ny * ny + syy * nx * nx));
            b = static_cast<float>(2.0 * (sxx * nx * nx + syy * ny * ny));
            t = static_cast<float>(2.0 * (sxx - syy) * nx * ny);
        }
        induced_stress_sums(influence_rows(i), &a, &b, &t);
        principal_stresses(a, b, t, &model.stress_1[i], &model.stress_3[i], &model.stress_dir[i]);
    }
}
