// derived_constants.cpp: the material constants and image-loop limits derived from record 1
#include "analysis/derived_constants.h"

#include <cmath>

#include "analysis/control_block.h"
#include "analysis/read_model.h"

// In single precision and in this order, as every later result depends on them.
void derive_material_constants(ControlBlock &control, const ModelFileValues &file) {
    const float nu = file.poisson_ratio;
    control.pi = std::atan(1.0f) * 4.0f;
    control.two_one_minus_nu = (1.0f - nu) * 2.0f;
    control.stress_kernel = 1.0f / (control.pi * control.two_one_minus_nu * 2.0f);
    control.three_minus_four_nu = 3.0f - 4.0f * nu;
    control.shear_modulus = file.youngs_modulus / ((1.0f + nu) * 2.0f);
    control.disp_kernel = 0.5f * control.stress_kernel / control.shear_modulus;
}

void set_symmetry_controls(ControlBlock &control, const ModelFileValues &file) {
    control.point_symmetric = file.y_axis_symmetry == -1 ? 1 : 0;
    control.y_sign_limit = 2 * file.x_axis_symmetry + 1;
    control.x_sign_limit = 2 * (control.point_symmetric + file.y_axis_symmetry) + 1;
}
