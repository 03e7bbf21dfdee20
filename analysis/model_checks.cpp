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
#include "analysis/read_model.h"
#include "common/result_records.h"

namespace {
// Refuses the item of the record just read whose value is `field` (null: the whole record).
[[noreturn]] void refuse(const void *field, const char *format, ...) {
    char what[200];
    va_list values;
    va_start(values, format);
    std::vsnprintf(what, sizeof what, format, values);
    va_end(values);
    statement_refuse(item_number(field), what);
}

void check_strength() {
    if (control.ucs == 0.0f) return;
    if (control.ucs < 0.0f) refuse(&control.ucs, "%g is negative (0 = no assessment)", control.ucs);
    if (control.hb_m <= 0.0f) refuse(&control.hb_m, "%g is not above 0", control.hb_m);
    if (control.hb_s < 0.0f) refuse(&control.hb_s, "%g is negative", control.hb_s);
}
}  // namespace

void check_control_record() {
    const ModelFileValues &values = model_file;
    if (values.segment_total < 0)
        refuse(&values.segment_total, "%d is negative", values.segment_total);
    if (values.x_axis_symmetry != 0 && values.x_axis_symmetry != 1) {
        refuse(&values.x_axis_symmetry, "code %d is not 0 or 1", values.x_axis_symmetry);
    }
    if (values.y_axis_symmetry < -1 || values.y_axis_symmetry > 1) {
        refuse(&values.y_axis_symmetry, "code %d is not -1, 0 or 1", values.y_axis_symmetry);
    }
    if (control.last_pass < 0) refuse(&control.last_pass, "%d is negative", control.last_pass);
    if (control.last_pass > kMaxLastPass) {
        refuse(&control.last_pass, "%d is above %d", control.last_pass, kMaxLastPass);
    }
    if (control.solver_sweeps > kMaxSolverSweeps) {
        refuse(&control.solver_sweeps, "%d is above %d", control.solver_sweeps, kMaxSolverSweeps);
    }
    const float modulus = values.youngs_modulus;
    const float ratio = values.poisson_ratio;
    if (!(modulus > 0.0f)) refuse(&values.youngs_modulus, "%g is not above 0", modulus);
    if (!(ratio > -1.0f && ratio <= 0.5f))
        refuse(&values.poisson_ratio, "%g is not in (-1, 0.5]", ratio);
    // 1 / G enters the displacements, so G must be an ordinary non-zero real.
    if (!std::isnormal(modulus / ((1.0f + ratio) * 2.0f))) {
        refuse(&values.youngs_modulus, "%g is too small", modulus);
    }
    check_strength();
}

void check_segment_record(int32_t capacity) {
    if (control.seg_count < 1) refuse(&control.seg_count, "%d is below 1", control.seg_count);
    if (control.seg_count > capacity - control.element_count) {
        refuse(&control.seg_count, "%d + %d elements exceed %d", control.element_count,
               control.seg_count, capacity);
    }
    if (control.seg_radius == 0.0f) {
        if (control.seg_v1 == control.seg_v3 && control.seg_v2 == control.seg_v4) {
            refuse(nullptr, "the straight segment's ends coincide");
        }
        return;
    }
    if (control.seg_radius < 0.0f)
        refuse(&control.seg_radius, "%g is negative", control.seg_radius);
    // A negative ratio would put the arc on the rays opposite to its bearings.
    if (control.seg_ratio < 0.0f) refuse(&control.seg_ratio, "%g is negative", control.seg_ratio);
    if (control.seg_v3 == control.seg_v4)
        refuse(&control.seg_v4, "%g equals the start bearing", control.seg_v4);
    if (std::fabs(control.seg_v4 - control.seg_v3) >= 360.0f) {
        refuse(&control.seg_v4, "%g makes a full turn or more", control.seg_v4);
    }
}

void check_new_elements(const ElementStore &elements, int32_t first_new) {
    for (int32_t i = first_new; i < control.element_count; ++i) {
        const float length = elements.elem_len[i];
        if (!std::isfinite(length)) {
            // Inf or NaN: ends or their distance beyond the range of 32-bit reals.
            refuse(nullptr, "element %d is too long for 32-bit reals", i + 1);
        }
        if (length <= 0.0f) refuse(nullptr, "element %d has length %g", i + 1, length);
    }
}

void warn_beyond_display() {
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

void check_applied_stress() {
    const int32_t first = control.load_first;
    const int32_t last = control.load_last;
    if (last < first) return;
    const int32_t count = control.element_count;
    if (first < 1) refuse(&control.load_first, "element %d is outside 1..%d", first, count);
    if (last > count) refuse(&control.load_last, "element %d is outside 1..%d", last, count);
}
