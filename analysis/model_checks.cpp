// model_checks.cpp: refusal of model values the analysis cannot work with
//
// Each check guards a division by zero, a loop that would not end, a write outside the
// arrays or a result without meaning; no other range of the model file is checked.
#include "analysis/model_checks.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "analysis/control_block.h"
#include "analysis/model_records.h"
#include "analysis/model_text.h"
#include "analysis/read_model.h"
#include "common/result_records.h"

namespace {
// Refuses the item of the record just read whose value is `field` (null: the whole record);
// returns false.
[[gnu::format(printf, 3, 4)]] bool refuse(ModelReader &reader, const void *field,
                                          const char *format, ...) {
    char what[200];
    va_list values;
    va_start(values, format);
    std::vsnprintf(what, sizeof what, format, values);
    va_end(values);
    return statement_refuse(reader.text, item_number(reader, field), what);
}

bool check_strength(ModelReader &reader) {
    const ControlBlock &c = reader.control;
    if (c.ucs == 0.0f) return true;
    if (c.ucs < 0.0f) return refuse(reader, &c.ucs, "%g is negative (0 = no assessment)", c.ucs);
    if (c.hb_m <= 0.0f) return refuse(reader, &c.hb_m, "%g is not above 0", c.hb_m);
    if (c.hb_s < 0.0f) return refuse(reader, &c.hb_s, "%g is negative", c.hb_s);
    return true;
}
}  // namespace

bool check_control_record(ModelReader &reader) {
    const ControlBlock &c = reader.control;
    const ModelFileValues &values = reader.file;
    if (values.segment_total < 0)
        return refuse(reader, &values.segment_total, "%d is negative", values.segment_total);
    if (values.x_axis_symmetry != 0 && values.x_axis_symmetry != 1) {
        return refuse(reader, &values.x_axis_symmetry, "code %d is not 0 or 1",
                      values.x_axis_symmetry);
    }
    if (values.y_axis_symmetry < -1 || values.y_axis_symmetry > 1) {
        return refuse(reader, &values.y_axis_symmetry, "code %d is not -1, 0 or 1",
                      values.y_axis_symmetry);
    }
    if (c.last_pass < 0) return refuse(reader, &c.last_pass, "%d is negative", c.last_pass);
    if (c.last_pass > kMaxLastPass) {
        return refuse(reader, &c.last_pass, "%d is above %d", c.last_pass, kMaxLastPass);
    }
    if (c.solver_sweeps > kMaxSolverSweeps) {
        return refuse(reader, &c.solver_sweeps, "%d is above %d", c.solver_sweeps,
                      kMaxSolverSweeps);
    }
    const float modulus = values.youngs_modulus;
    const float ratio = values.poisson_ratio;
    if (!(modulus > 0.0f))
        return refuse(reader, &values.youngs_modulus, "%g is not above 0", modulus);
    if (!(ratio > -1.0f && ratio <= 0.5f))
        return refuse(reader, &values.poisson_ratio, "%g is not in (-1, 0.5]", ratio);
    // 1 / G enters the displacements, so G must be an ordinary non-zero real.
    if (!std::isnormal(modulus / ((1.0f + ratio) * 2.0f))) {
        return refuse(reader, &values.youngs_modulus, "%g is too small", modulus);
    }
    return check_strength(reader);
}

bool check_segment_record(ModelReader &reader) {
    const ControlBlock &c = reader.control;
    const int32_t capacity = reader.reading.elements.capacity;
    if (c.seg_count < 1) return refuse(reader, &c.seg_count, "%d is below 1", c.seg_count);
    if (c.seg_count > capacity - c.element_count) {
        return refuse(reader, &c.seg_count, "%d + %d elements exceed %d", c.element_count,
                      c.seg_count, capacity);
    }
    if (c.seg_radius == 0.0f) {
        if (c.seg_v1 == c.seg_v3 && c.seg_v2 == c.seg_v4) {
            return refuse(reader, nullptr, "the straight segment's ends coincide");
        }
        return true;
    }
    if (c.seg_radius < 0.0f) return refuse(reader, &c.seg_radius, "%g is negative", c.seg_radius);
    // A negative ratio would put the arc on the rays opposite to its bearings.
    if (c.seg_ratio < 0.0f) return refuse(reader, &c.seg_ratio, "%g is negative", c.seg_ratio);
    if (c.seg_v3 == c.seg_v4)
        return refuse(reader, &c.seg_v4, "%g equals the start bearing", c.seg_v4);
    if (std::fabs(c.seg_v4 - c.seg_v3) >= 360.0f) {
        return refuse(reader, &c.seg_v4, "%g makes a full turn or more", c.seg_v4);
    }
    return true;
}

bool check_new_elements(ModelReader &reader, int32_t first_new) {
    const ElementStore &elements = reader.reading.elements;
    for (int32_t i = first_new; i < reader.control.element_count; ++i) {
        const float length = elements.elem_len[i];
        if (!std::isfinite(length)) {
            // Inf or NaN: ends or their distance beyond the range of 32-bit reals.
            return refuse(reader, nullptr, "element %d is too long for 32-bit reals", i + 1);
        }
        if (length <= 0.0f)
            return refuse(reader, nullptr, "element %d has length %g", i + 1, length);
    }
    return true;
}

void warn_beyond_display(const ControlBlock &control) {
    const int64_t points = (static_cast<int64_t>(control.last_pass) + 1) * control.element_count;
    if (points <= kMaxPoints) return;
    std::fprintf(stderr,
                 "Warning: the result file will hold %lld result points, more than the %d that "
                 "zorplot shows; with %d elements zorplot can show passes 0 to %d\n",
                 static_cast<long long>(points), static_cast<int>(kMaxPoints),
                 static_cast<int>(control.element_count),
                 static_cast<int>(kMaxPoints / control.element_count - 1));
    std::fflush(stderr);
}

bool check_applied_stress(ModelReader &reader) {
    const int32_t first = reader.control.load_first;
    const int32_t last = reader.control.load_last;
    if (last < first) return true;
    const int32_t count = reader.control.element_count;
    if (first < 1) {
        return refuse(reader, &reader.control.load_first, "element %d is outside 1..%d", first,
                      count);
    }
    if (last > count) {
        return refuse(reader, &reader.control.load_last, "element %d is outside 1..%d", last,
                      count);
    }
    return true;
}
