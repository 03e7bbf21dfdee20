// card_model.cpp: TEMPORARY stand-in
#include "analysis/card_model.h"
#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
CardModel read_card_model(const char *path, int32_t) {
    reset_control_block();
    reset_model_arrays();
    reset_model_file_values();
    read_model_file(path);
    CardModel m;
    std::string title(model_file.model_title, kTitleLength);
    const size_t last = title.find_last_not_of(' ');
    m.title = last == std::string::npos ? std::string() : title.substr(0, last + 1);
    m.field_stress_mode = control.field_stress_mode;
    m.uniform_sxx = control.uniform_sxx; m.uniform_syy = control.uniform_syy;
    m.unit_weight = control.unit_weight; m.k_ratio = control.k_ratio;
    m.x_axis_symmetry = model_file.x_axis_symmetry; m.y_axis_symmetry = model_file.y_axis_symmetry;
    m.solver_sweeps = control.solver_sweeps; m.last_pass = control.last_pass; m.pass_step = control.pass_step;
    m.youngs_modulus = model_file.youngs_modulus; m.poisson_ratio = model_file.poisson_ratio;
    m.ucs = control.ucs; m.hb_m = control.hb_m; m.hb_s = control.hb_s;
    for (int32_t i = 0; i < control.element_count; ++i) {
        m.start_x.push_back(model.start_x[i]); m.start_y.push_back(model.start_y[i]);
        m.end_x.push_back(model.end_x[i]); m.end_y.push_back(model.end_y[i]);
        m.element_segment.push_back(model_file.element_segment[i]);
    }
    return m;
}
