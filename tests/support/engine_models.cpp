// engine_models.cpp: models for the engine's tests and measurements, built through the generators
#include "tests/support/engine_models.h"

#include <cmath>

#include "analysis/boundary_elements.h"
#include "analysis/derived_constants.h"
#include "analysis/field_loads.h"
#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "analysis/read_model.h"

void reset_blocks() {
    reset_control_block();
    reset_model_arrays();
    reset_model_file_values();
}

void set_material(float youngs_modulus, float poisson_ratio) {
    model_file.youngs_modulus = youngs_modulus;
    model_file.poisson_ratio = poisson_ratio;
    derive_material_constants(control, model_file);
}

void set_symmetry(int32_t x_axis_symmetry, int32_t y_axis_symmetry) {
    model_file.x_axis_symmetry = x_axis_symmetry;
    model_file.y_axis_symmetry = y_axis_symmetry;
    set_symmetry_controls(control, model_file);
}

namespace {
void start_segment(int32_t count) {
    control.seg_count = count;
    control.seg_count_real = static_cast<float>(count);
    control.seg_done = 0;
    control.seg_done_real = 0.0f;
}
}  // namespace

void add_line(float x1, float y1, float x2, float y2, int32_t count) {
    start_segment(count);
    control.seg_v1 = x1;
    control.seg_v2 = y1;
    control.seg_v3 = x2;
    control.seg_v4 = y2;
    control.seg_radius = 0.0f;
    make_line_elements();
}

void add_arc(float centre_x, float centre_y, float radius, float ratio, float inclination,
             float bearing_1, float bearing_2, int32_t count) {
    start_segment(count);
    control.seg_v1 = centre_x;
    control.seg_v2 = centre_y;
    control.seg_v3 = bearing_1;
    control.seg_v4 = bearing_2;
    control.seg_radius = radius;
    control.seg_ratio = ratio;
    control.seg_incl = inclination;
    make_arc_elements();
}

void add_circle(float radius, int32_t count) {
    add_arc(0.0f, 0.0f, radius, 1.0f, 0.0f, 0.0f, 180.0f, count / 2);
    add_arc(0.0f, 0.0f, radius, 1.0f, 0.0f, 180.0f, 360.0f, count / 2);
}

void finish_uniform_model(float sxx, float syy) {
    control.point_count = control.element_count;
    control.source_count = control.element_count;
    control.field_stress_mode = 1;
    control.uniform_sxx = sxx;
    control.uniform_syy = syy;
    set_field_loads();
}

void apply_pressure(int32_t first, int32_t last, float press_x, float press_y) {
    control.load_first = first;
    control.load_last = last;
    control.press_x = press_x;
    control.press_y = press_y;
    apply_boundary_stress();
}

void stress_components(int32_t i, double *sxx, double *syy, double *sxy) {
    // stress_1 acts along (sin d, cos d) and stress_3 across it.
    const double s = std::sin(model.stress_dir[i]);
    const double c = std::cos(model.stress_dir[i]);
    const double s1 = model.stress_1[i];
    const double s3 = model.stress_3[i];
    *sxx = s1 * s * s + s3 * c * c;
    *syy = s1 * c * c + s3 * s * s;
    *sxy = (s1 - s3) * s * c;
}
