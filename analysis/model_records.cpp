// model_records.cpp: the items of each model file record, in the order they are read
#include "analysis/model_records.h"

#include <cstddef>
#include <cstdio>

#include "analysis/control_block.h"
#include "analysis/model_text.h"
#include "analysis/read_model.h"

// One item of a record: its name in reports and the one field of the reader's blocks its value
// goes to.
struct ModelItem {
    const char *name;
    int32_t ControlBlock::*control_integer;
    float ControlBlock::*control_real;
    int32_t ModelFileValues::*file_integer;
    float ModelFileValues::*file_real;
    char (ModelFileValues::*file_title)[kTitleLength];
};

namespace {
constexpr ModelItem item(const char *name, int32_t ControlBlock::*field) {
    return {name, field, nullptr, nullptr, nullptr, nullptr};
}
constexpr ModelItem item(const char *name, float ControlBlock::*field) {
    return {name, nullptr, field, nullptr, nullptr, nullptr};
}
constexpr ModelItem item(const char *name, int32_t ModelFileValues::*field) {
    return {name, nullptr, nullptr, field, nullptr, nullptr};
}
constexpr ModelItem item(const char *name, float ModelFileValues::*field) {
    return {name, nullptr, nullptr, nullptr, field, nullptr};
}
constexpr ModelItem item(const char *name, char (ModelFileValues::*field)[kTitleLength]) {
    return {name, nullptr, nullptr, nullptr, nullptr, field};
}

const ModelItem kControlRecord[] = {
    item("model_title", &ModelFileValues::model_title),
    item("field_stress_mode", &ControlBlock::field_stress_mode),
    item("segment_total", &ModelFileValues::segment_total),
    item("x_axis_symmetry", &ModelFileValues::x_axis_symmetry),
    item("y_axis_symmetry", &ModelFileValues::y_axis_symmetry),
    item("solver_sweeps", &ControlBlock::solver_sweeps),
    item("last_pass", &ControlBlock::last_pass),
    item("pass_step", &ControlBlock::pass_step),
    item("youngs_modulus", &ModelFileValues::youngs_modulus),
    item("poisson_ratio", &ModelFileValues::poisson_ratio),
    item("ucs", &ControlBlock::ucs),
    item("hb_m", &ControlBlock::hb_m),
    item("hb_s", &ControlBlock::hb_s),
};

const ModelItem kUniformFieldRecord[] = {
    item("uniform_sxx", &ControlBlock::uniform_sxx),
    item("uniform_syy", &ControlBlock::uniform_syy),
};

const ModelItem kGravityFieldRecord[] = {
    item("unit_weight", &ControlBlock::unit_weight),
    item("k_ratio", &ControlBlock::k_ratio),
};

const ModelItem kSegmentRecord[] = {
    item("seg_count", &ControlBlock::seg_count), item("seg_v1", &ControlBlock::seg_v1),
    item("seg_v2", &ControlBlock::seg_v2),       item("seg_v3", &ControlBlock::seg_v3),
    item("seg_v4", &ControlBlock::seg_v4),       item("seg_radius", &ControlBlock::seg_radius),
    item("seg_ratio", &ControlBlock::seg_ratio), item("seg_incl", &ControlBlock::seg_incl),
};

const ModelItem kAppliedStressRecord[] = {
    item("load_first", &ControlBlock::load_first),
    item("load_last", &ControlBlock::load_last),
    item("press_x", &ControlBlock::press_x),
    item("press_y", &ControlBlock::press_y),
};

// The field of the reader's blocks that `item` fills.
const void *field_of(const ModelReader &reader, const ModelItem &item) {
    if (item.control_integer != nullptr) return &(reader.control.*item.control_integer);
    if (item.control_real != nullptr) return &(reader.control.*item.control_real);
    if (item.file_integer != nullptr) return &(reader.file.*item.file_integer);
    if (item.file_real != nullptr) return &(reader.file.*item.file_real);
    return reader.file.*item.file_title;
}

bool read_item(ModelReader &reader, const ModelItem &item) {
    ModelText &text = reader.text;
    if (item.control_integer != nullptr) {
        return statement_int(text, item.name, reader.control.*item.control_integer);
    }
    if (item.control_real != nullptr) {
        return statement_real(text, item.name, reader.control.*item.control_real);
    }
    if (item.file_integer != nullptr) {
        return statement_int(text, item.name, reader.file.*item.file_integer);
    }
    if (item.file_real != nullptr) {
        return statement_real(text, item.name, reader.file.*item.file_real);
    }
    return statement_title(text, item.name, reader.file.*item.file_title);
}

template <size_t N>
bool read_record(ModelReader &reader, const char *record, const ModelItem (&items)[N]) {
    static_assert(N <= kMaxStatementItems, "more items than a statement holds");
    reader.record_items = items;
    reader.record_item_count = N;
    statement_begin(reader.text, record);
    for (const ModelItem &item : items) {
        if (!read_item(reader, item)) return false;
    }
    return statement_end(reader.text);
}
}  // namespace

bool read_control_record(ModelReader &reader) {
    return read_record(reader, "record 1", kControlRecord);
}

bool read_field_record(ModelReader &reader) {
    if (reader.control.field_stress_mode == 1) {
        return read_record(reader, "record 2", kUniformFieldRecord);
    }
    return read_record(reader, "record 2", kGravityFieldRecord);
}

bool read_segment_record(ModelReader &reader, int32_t segment) {
    char record[48];
    std::snprintf(record, sizeof record, "record 3 no. %d", static_cast<int>(segment));
    return read_record(reader, record, kSegmentRecord);
}

bool read_applied_stress_record(ModelReader &reader, int32_t record_no) {
    char record[48];
    std::snprintf(record, sizeof record, "record 4 no. %d", static_cast<int>(record_no));
    return read_record(reader, record, kAppliedStressRecord);
}

int32_t item_number(const ModelReader &reader, const void *field) {
    for (size_t k = 0; field != nullptr && k < reader.record_item_count; ++k) {
        if (field == field_of(reader, reader.record_items[k])) return static_cast<int32_t>(k + 1);
    }
    return 0;
}
