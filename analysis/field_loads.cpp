// field_loads.cpp: field stresses at the element midpoints and the boundary right-hand sides
#include "analysis/field_loads.h"

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"

void field_stress_at(float y, float *sxx, float *syy) {
    if (control.field_stress_mode == 1) {
        *syy = control.uniform_syy;
        *sxx = control.uniform_sxx;
    } else {
        *syy = control.unit_weight * y;  // y is depth
        *sxx = control.k_ratio * *syy;
    }
}

void set_field_loads() {
    for (int32_t i = 0; i < control.point_count; ++i) {
        field_stress_at(model.point_y[i], &model.field_sxx[i], &model.field_syy[i]);
        const float nx = model.norm_x[i];
        const float ny = model.norm_y[i];
        model.rhs_normal[i] = (ny * ny * model.field_syy[i] + nx * nx * model.field_sxx[i]) * 2.0f;
        model.rhs_shear[i] = (model.field_sxx[i] - model.field_syy[i]) * nx * ny * 2.0f;
        model.load_shear[i] = model.rhs_shear[i];
        model.load_normal[i] = model.rhs_normal[i];
    }
}

void apply_boundary_stress() {
    const float difference = control.press_x - control.press_y;
    for (int32_t j = control.load_first - 1; j < control.load_last; ++j) {
        const float nx = model.norm_x[j];
        model.rhs_normal[j] = model.rhs_normal[j] - (difference * nx * nx + control.press_y) * 2.0f;
        model.rhs_shear[j] = model.rhs_shear[j] - difference * nx * model.norm_y[j] * 2.0f;
    }
}
