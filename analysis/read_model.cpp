// read_model.cpp: reads the model file into the two program blocks
#include "analysis/read_model.h"

#include <cstdio>
#include <cstring>

#include "analysis/boundary_elements.h"
#include "analysis/control_block.h"
#include "analysis/derived_constants.h"
#include "analysis/field_loads.h"
#include "analysis/model_arrays.h"
#include "analysis/model_checks.h"
#include "common/console.h"
#include "common/file_names.h"

ModelFileValues model_file;

void reset_model_file_values() {
    model_file = ModelFileValues{};
}

namespace {
void read_control_record() {
    statement_begin("record 1");
    statement_title("model_title", model_file.model_title);
    statement_int("field_stress_mode", control.field_stress_mode);
    statement_int("segment_total", model_file.segment_total);
    statement_int("x_axis_symmetry", model_file.x_axis_symmetry);
    statement_int("y_axis_symmetry", model_file.y_axis_symmetry);
    statement_int("solver_sweeps", control.solver_sweeps);
    statement_int("last_pass", control.last_pass);
    statement_real("pass_step", control.pass_step);
    statement_real("youngs_modulus", model_file.youngs_modulus);
    statement_real("poisson_ratio", model_file.poisson_ratio);
    statement_real("ucs", control.ucs);
    statement_real("hb_m", control.hb_m);
    statement_real("hb_s", control.hb_s);
    statement_end();
}

void read_field_record() {
    statement_begin("record 2");
    if (control.field_stress_mode == 1) {
        statement_real("uniform_sxx", control.uniform_sxx);
        statement_real("uniform_syy", control.uniform_syy);
    } else {
        statement_real("unit_weight", control.unit_weight);
        statement_real("k_ratio", control.k_ratio);
    }
    statement_end();
}

void read_segment_record(int32_t segment) {
    char record[48];
    std::snprintf(record, sizeof record, "record 3 no. %d", static_cast<int>(segment));
    statement_begin(record);
    statement_int("seg_count", control.seg_count);
    statement_real("seg_v1", control.seg_v1);
    statement_real("seg_v2", control.seg_v2);
    statement_real("seg_v3", control.seg_v3);
    statement_real("seg_v4", control.seg_v4);
    statement_real("seg_radius", control.seg_radius);
    statement_real("seg_ratio", control.seg_ratio);
    statement_real("seg_incl", control.seg_incl);
    statement_end();
}

void read_segments() {
    for (int32_t segment = 0; segment != model_file.segment_total;) {
        ++segment;
        control.seg_done = 0;
        control.seg_done_real = 0.0f;
        read_segment_record(segment);
        control.seg_count_real = static_cast<float>(control.seg_count);
        check_segment_record();
        const int32_t first_new = control.element_count;
        if (control.seg_radius == 0.0f) {
            make_line_elements();
        } else {
            make_arc_elements();
        }
        check_new_elements(first_new);
    }
}

// Record 4 until the one whose load_first is 0.
void read_applied_stresses() {
    for (int32_t record_no = 1;; ++record_no) {
        char record[48];
        std::snprintf(record, sizeof record, "record 4 no. %d", static_cast<int>(record_no));
        statement_begin(record);
        statement_int("load_first", control.load_first);
        statement_int("load_last", control.load_last);
        statement_real("press_x", control.press_x);
        statement_real("press_y", control.press_y);
        statement_end();
        if (control.load_first == 0) return;
        check_applied_stress();
        apply_boundary_stress();
    }
}
}  // namespace

void read_model() {
    next_file_name(1, model_file.model_file_name);
    read_model_file(model_file.model_file_name);
}

void read_model_file(const char *path) {
    if (path != model_file.model_file_name) {
        std::snprintf(model_file.model_file_name, sizeof model_file.model_file_name, "%s", path);
    }
    model_text_open(path);
    // An empty title value leaves the title as it was: blank.
    std::memset(model_file.model_title, ' ', kTitleLength);
    read_control_record();
    console_message(model_file.model_title, kTitleLength);
    control.check_failure = control.ucs == 0.0f ? 0 : 1;
    check_control_record();
    read_field_record();
    control.pass_no = 0;
    derive_material_constants();
    set_symmetry_controls();
    control.element_count = 0;
    read_segments();
    control.point_count = control.element_count;
    control.source_count = control.element_count;
    set_field_loads();
    read_applied_stresses();
    model_text_close();
    console_line("Data input complete");
}
