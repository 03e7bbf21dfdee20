// read_model.cpp: reads the model file into the two program blocks
#include "analysis/read_model.h"

#include <cstring>

#include "analysis/boundary_elements.h"
#include "analysis/boundary_loops.h"
#include "analysis/control_block.h"
#include "analysis/derived_constants.h"
#include "analysis/field_loads.h"
#include "analysis/geometry_checks.h"
#include "analysis/model_arrays.h"
#include "analysis/model_checks.h"
#include "analysis/model_records.h"
#include "common/console.h"
#include "common/file_names.h"

ModelFileValues model_file;

void reset_model_file_values() {
    model_file = ModelFileValues{};
}

namespace {
void read_segments(ModelReading &reading) {
    ElementStore &elements = reading.elements;
    for (int32_t segment = 0; segment != model_file.segment_total;) {
        ++segment;
        control.seg_done = 0;
        control.seg_done_real = 0.0f;
        read_segment_record(segment);
        control.seg_count_real = static_cast<float>(control.seg_count);
        check_segment_record(elements.capacity);
        const int32_t first_new = control.element_count;
        reserve_elements(elements, first_new + control.seg_count);
        if (control.seg_radius == 0.0f) {
            make_line_elements(elements);
        } else {
            make_arc_elements(elements);
        }
        if (reading.take_segment) reading.take_segment(elements, first_new);
        check_new_elements(elements, first_new);
        for (int32_t i = first_new; i < control.element_count; ++i) {
            elements.element_segment[i] = segment;
        }
    }
}

// Record 4 until the one whose load_first is 0.
void read_applied_stresses(const ModelReading &reading) {
    for (int32_t record_no = 1;; ++record_no) {
        read_applied_stress_record(record_no);
        if (control.load_first == 0) return;
        check_applied_stress();
        if (reading.take_applied_stress) {
            reading.take_applied_stress();
        } else {
            apply_boundary_stress();
        }
    }
}
}  // namespace

void read_model_into(const char *path, ModelReading &reading) {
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
    read_segments(reading);
    control.point_count = control.element_count;
    control.source_count = control.element_count;
    if (reading.for_result_file) warn_beyond_display();
    warn_reversed_loops(reading.elements, control.element_count);
    warn_geometry_faults(
        reading.elements, control.element_count,
        {control.field_stress_mode, model_file.x_axis_symmetry, model_file.y_axis_symmetry});
    if (!reading.take_applied_stress) set_field_loads();
    read_applied_stresses(reading);
    model_text_close();
    console_line("Data input complete");
}

void read_model() {
    next_file_name(1, model_file.model_file_name);
    ModelReading reading{roka_element_store(), true, {}, {}};
    read_model_into(model_file.model_file_name, reading);
}

void read_model_file(const char *path) {
    ModelReading reading{roka_element_store(), false, {}, {}};
    read_model_into(path, reading);
}
