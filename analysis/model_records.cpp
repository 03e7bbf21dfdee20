// model_records.cpp: the items of each model file record, in the order they are read
#include "analysis/model_records.h"

#include <cstddef>
#include <cstdio>

#include "analysis/control_block.h"
#include "analysis/model_text.h"
#include "analysis/read_model.h"

namespace {
// One item of a record: its name in reports and the one field its value goes to.
struct ModelItem {
    const char *name;
    int32_t *integer;
    float *real;
    char *title;
};

constexpr ModelItem integer_item(const char *name, int32_t *field) {
    return {name, field, nullptr, nullptr};
}
constexpr ModelItem real_item(const char *name, float *field) {
    return {name, nullptr, field, nullptr};
}
constexpr ModelItem title_item(const char *name, char *field) {
    return {name, nullptr, nullptr, field};
}

const ModelItem kControlRecord[] = {
    title_item("model_title", model_file.model_title),
    integer_item("field_stress_mode", &control.field_stress_mode),
    integer_item("segment_total", &model_file.segment_total),
    integer_item("x_axis_symmetry", &model_file.x_axis_symmetry),
    integer_item("y_axis_symmetry", &model_file.y_axis_symmetry),
    integer_item("solver_sweeps", &control.solver_sweeps),
    integer_item("last_pass", &control.last_pass),
    real_item("pass_step", &control.pass_step),
    real_item("youngs_modulus", &model_file.youngs_modulus),
    real_item("poisson_ratio", &model_file.poisson_ratio),
    real_item("ucs", &control.ucs),
    real_item("hb_m", &control.hb_m),
    real_item("hb_s", &control.hb_s),
};

const ModelItem kUniformFieldRecord[] = {
    real_item("uniform_sxx", &control.uniform_sxx),
    real_item("uniform_syy", &control.uniform_syy),
};

const ModelItem kGravityFieldRecord[] = {
    real_item("unit_weight", &control.unit_weight),
    real_item("k_ratio", &control.k_ratio),
};

const ModelItem kSegmentRecord[] = {
    integer_item("seg_count", &control.seg_count), real_item("seg_v1", &control.seg_v1),
    real_item("seg_v2", &control.seg_v2),          real_item("seg_v3", &control.seg_v3),
    real_item("seg_v4", &control.seg_v4),          real_item("seg_radius", &control.seg_radius),
    real_item("seg_ratio", &control.seg_ratio),    real_item("seg_incl", &control.seg_incl),
};

const ModelItem kAppliedStressRecord[] = {
    integer_item("load_first", &control.load_first),
    integer_item("load_last", &control.load_last),
    real_item("press_x", &control.press_x),
    real_item("press_y", &control.press_y),
};

// The table of the record last read.
struct LastRecord {
    const ModelItem *items;
    size_t count;
};

LastRecord last_record;

template <size_t N>
void read_record(const char *record, const ModelItem (&items)[N]) {
    static_assert(N <= kMaxStatementItems, "more items than a statement holds");
    last_record = {items, N};
    statement_begin(record);
    for (const ModelItem &item : items) {
        if (item.integer != nullptr) statement_int(item.name, *item.integer);
        if (item.real != nullptr) statement_real(item.name, *item.real);
        if (item.title != nullptr) statement_title(item.name, item.title);
    }
    statement_end();
}
}  // namespace

void read_control_record() {
    read_record("record 1", kControlRecord);
}

void read_field_record() {
    if (control.field_stress_mode == 1) {
        read_record("record 2", kUniformFieldRecord);
    } else {
        read_record("record 2", kGravityFieldRecord);
    }
}

void read_segment_record(int32_t segment) {
    char record[48];
    std::snprintf(record, sizeof record, "record 3 no. %d", static_cast<int>(segment));
    read_record(record, kSegmentRecord);
}

void read_applied_stress_record(int32_t record_no) {
    char record[48];
    std::snprintf(record, sizeof record, "record 4 no. %d", static_cast<int>(record_no));
    read_record(record, kAppliedStressRecord);
}

int32_t item_number(const void *field) {
    for (size_t k = 0; field != nullptr && k < last_record.count; ++k) {
        const ModelItem &item = last_record.items[k];
        if (field == item.integer || field == item.real || field == item.title) {
            return static_cast<int32_t>(k + 1);
        }
    }
    return 0;
}
