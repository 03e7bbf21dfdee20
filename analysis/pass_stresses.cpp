// pass_stresses.cpp: field plus induced stresses at the result points and their principal values
#include "analysis/model_arrays.h"
#include "analysis/pass_model.h"
#include "analysis/pass_routines.h"
#include "engine/point_stresses.h"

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
        for (int32_t k = 0; k < block_count(control.source_count); ++k) {
            const ElementBlock block = element_block(k, control.source_count);
            induced_stress_sums(influence_rows(i, block.first), block, model.load_shear,
                                model.load_normal, &a, &b, &t);
        }
        principal_stresses(a, b, t, &model.stress_1[i], &model.stress_3[i], &model.stress_dir[i]);
    }
}
