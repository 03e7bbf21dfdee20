// read_model.cpp: reads the model file into the two program blocks
#include "analysis/read_model.h"

#include <cstdio>
#include <cstring>

#include "analysis/boundary_elements.h"
#include "analysis/boundary_loops.h"
#include "analysis/control_block.h"
#include "analysis/derived_constants.h"
#include "analysis/field_loads.h"
#include "analysis/geometry_checks.h"
#include "analysis/model_arrays.h"
#include "analysis/model_checks.h"
#include "analysis/model_reader.h"
#include "analysis/model_records.h"
#include "analysis/model_text.h"
#include "common/console.h"
#include "common/file_names.h"

ModelFileValues model_file;

void reset_model_file_values() {
    model_file = ModelFileValues{};
}

namespace {
bool read_segments(ModelReader &reader) {
    ControlBlock &control = reader.control;
    ModelReading &reading = reader.reading;
    ElementStore &elements = reading.elements;
    for (int32_t segment = 0; segment != reader.file.segment_total;) {
        ++segment;
        control.seg_done = 0;
        control.seg_done_real = 0.0f;
        if (!read_segment_record(reader, segment)) return false;
        control.seg_count_real = static_cast<float>(control.seg_count);
        if (!check_segment_record(reader)) return false;
        const int32_t first_new = control.element_count;
        reserve_elements(elements, first_new + control.seg_count);
        if (control.seg_radius == 0.0f) {
            make_line_elements(control, elements);
        } else {
            make_arc_elements(control, elements);
        }
        if (reading.take_segment) reading.take_segment(control, elements, first_new);
        if (!check_new_elements(reader, first_new)) return false;
        for (int32_t i = first_new; i < control.element_count; ++i) {
            elements.element_segment[i] = segment;
        }
    }
    return true;
}

// Record 4 until the one whose load_first is 0.
bool read_applied_stresses(ModelReader &reader) {
    for (int32_t record_no = 1;; ++record_no) {
        if (!read_applied_stress_record(reader, record_no)) return false;
        if (reader.control.load_first == 0) return true;
        if (!check_applied_stress(reader)) return false;
        if (reader.reading.take_applied_stress) {
            reader.reading.take_applied_stress(reader.control);
        } else {
            apply_boundary_stress();
        }
    }
}

// The reading of read_model_into up to its close.
bool read_open_model(ModelReader &reader) {
    ControlBlock &control = reader.control;
    ModelFileValues &file = reader.file;
    ModelReading &reading = reader.reading;
    // An empty title value leaves the title as it was: blank.
    std::memset(file.model_title, ' ', kTitleLength);
    if (!read_control_record(reader)) return false;
    console_message(file.model_title, kTitleLength);
    control.check_failure = control.ucs == 0.0f ? 0 : 1;
    if (!check_control_record(reader) || !read_field_record(reader)) return false;
    control.pass_no = 0;
    derive_material_constants(control, file);
    set_symmetry_controls(control, file);
    control.element_count = 0;
    if (!read_segments(reader)) return false;
    control.point_count = control.element_count;
    control.source_count = control.element_count;
    if (reading.for_result_file) warn_beyond_display(control);
    warn_reversed_loops(reading.elements, control.element_count);
    warn_geometry_faults(reading.elements, control.element_count,
                         {control.field_stress_mode, file.x_axis_symmetry, file.y_axis_symmetry});
    if (!reading.take_applied_stress) set_field_loads();
    return read_applied_stresses(reader);
}

// roka's reading into its own blocks: a refused model ends the program with the error report.
void read_roka_model(const char *path, bool for_result_file) {
    ModelReader reader{control, model_file, {roka_element_store(), for_result_file, {}, {}}};
    if (!read_model_into(reader, path)) stop_on_model_text_fault(reader.text);
}
}  // namespace

bool read_model_into(ModelReader &reader, const char *path) {
    ModelFileValues &file = reader.file;
    if (path != file.model_file_name) {
        std::snprintf(file.model_file_name, sizeof file.model_file_name, "%s", path);
    }
    const bool read = model_text_open(reader.text, path) && read_open_model(reader);
    model_text_close(reader.text);
    if (read) console_line("Data input complete");
    return read;
}

void read_model() {
    next_file_name(1, model_file.model_file_name);
    read_roka_model(model_file.model_file_name, true);
}

void read_model_file(const char *path) {
    read_roka_model(path, false);
}
