// boundary_elements.cpp: division of the boundary segments into straight elements
#include "analysis/boundary_elements.h"

#include <cmath>

#include "analysis/control_block.h"

namespace {
float radians(const ControlBlock &control, float degrees) {
    return (degrees * control.pi) / 180.0f;
}

// Length and unit normal (-dy/L, dx/L) of element i from its chord.
void set_length_and_normal(const ElementStore &e, int32_t i, float dx, float dy) {
    float length = std::sqrt(dx * dx + dy * dy);
    e.elem_len[i] = length;
    e.norm_x[i] = -(dy / length);
    e.norm_y[i] = dx / length;
}
}  // namespace

void make_line_elements(ControlBlock &control, const ElementStore &e) {
    float n = control.seg_count_real;
    float dx = (control.seg_v3 - control.seg_v1) / n;
    float dy = (control.seg_v4 - control.seg_v2) / n;
    do {
        int32_t i = control.element_count++;
        set_length_and_normal(e, i, dx, dy);
        e.start_x[i] = dx * control.seg_done_real + control.seg_v1;
        e.start_y[i] = dy * control.seg_done_real + control.seg_v2;
        e.point_x[i] = 0.5f * dx + e.start_x[i];
        e.point_y[i] = 0.5f * dy + e.start_y[i];
        // The end is the start plus one step, so it may miss the segment end by rounding.
        e.end_x[i] = dx + e.start_x[i];
        e.end_y[i] = dy + e.start_y[i];
        control.seg_done_real = static_cast<float>(++control.seg_done);
    } while (control.seg_done < control.seg_count);
}

void make_arc_elements(ControlBlock &control, const ElementStore &e) {
    if (control.seg_ratio == 0.0f) control.seg_ratio = 1.0f;
    const float k = control.seg_ratio;
    const float a = control.seg_radius;
    const float n = control.seg_count_real;
    const float theta1 = control.seg_v3;
    const float theta2 = control.seg_v4;
    const float sin_b = std::sin(radians(control, control.seg_incl));
    const float cos_b = std::cos(radians(control, control.seg_incl));
    const float eps = 1.0e-11f;

    // Eccentric angles of the points at the two bearings.
    float c1 = std::cos(radians(control, theta1 - control.seg_incl)) * k;
    if (std::fabs(c1) < eps) c1 = eps;
    float c2 = std::cos(radians(control, theta2 - control.seg_incl)) * k;
    if (std::fabs(c2) < eps) c2 = eps;
    const float t1 = std::atan2(std::sin(radians(control, theta1 - control.seg_incl)), c1);
    const float t2 = std::atan2(std::sin(radians(control, theta2 - control.seg_incl)), c2);

    float dt = (t2 - t1) / n;
    float s = std::fabs(dt) < eps ? -1.0f : dt / std::fabs(dt);
    // A whole turn over the segment when the eccentric sweep runs against the bearings.
    dt = dt + ((theta2 - theta1) / std::fabs(theta2 - theta1) - s) * control.pi / n;

    do {
        int32_t i = control.element_count++;
        float t = dt * control.seg_done_real + t1;
        e.start_x[i] = (std::cos(t) * sin_b + k * std::sin(t) * cos_b) * a + control.seg_v1;
        e.start_y[i] = (std::cos(t) * cos_b - k * std::sin(t) * sin_b) * a + control.seg_v2;
        t = t + dt;
        e.end_x[i] = (std::cos(t) * sin_b + k * std::sin(t) * cos_b) * a + control.seg_v1;
        e.end_y[i] = (std::cos(t) * cos_b - k * std::sin(t) * sin_b) * a + control.seg_v2;
        e.point_x[i] = (e.start_x[i] + e.end_x[i]) * 0.5f;
        e.point_y[i] = (e.start_y[i] + e.end_y[i]) * 0.5f;
        float dx = e.end_x[i] - e.start_x[i];
        float dy = e.end_y[i] - e.start_y[i];
        if (std::fabs(dx) < 1.0e-14f * a) dx = 0.0f;
        if (std::fabs(dy) < 1.0e-14f * a) dy = 0.0f;
        set_length_and_normal(e, i, dx, dy);
        control.seg_done_real = static_cast<float>(++control.seg_done);
    } while (control.seg_done < control.seg_count);
}

void make_line_elements() {
    make_line_elements(control, roka_element_store());
}

void make_arc_elements() {
    make_arc_elements(control, roka_element_store());
}
