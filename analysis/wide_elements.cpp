// wide_elements.cpp: the elements of one segment record generated in 64-bit reals
#include "analysis/wide_elements.h"

#include <cmath>

#include "analysis/control_block.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

void append(WideElements *e, double x1, double y1, double x2, double y2) {
    e->start_x.push_back(x1);
    e->start_y.push_back(y1);
    e->end_x.push_back(x2);
    e->end_y.push_back(y2);
}

void append_line(const ControlBlock &control, WideElements *e) {
    const int32_t n = control.seg_count;
    const double x1 = control.seg_v1, y1 = control.seg_v2;
    const double x2 = control.seg_v3, y2 = control.seg_v4;
    const auto point_x = [&](int32_t k) { return k == n ? x2 : x1 + (x2 - x1) * k / n; };
    const auto point_y = [&](int32_t k) { return k == n ? y2 : y1 + (y2 - y1) * k / n; };
    for (int32_t k = 0; k < n; ++k)
        append(e, point_x(k), point_y(k), point_x(k + 1), point_y(k + 1));
}

// The arc's points in equal steps of eccentric angle, with roka's rules for the angles.
void append_arc(const ControlBlock &control, WideElements *e) {
    const double k = control.seg_ratio == 0.0f ? 1.0 : control.seg_ratio;
    const double a = control.seg_radius;
    const int32_t n = control.seg_count;
    const double theta1 = control.seg_v3, theta2 = control.seg_v4;
    const double incl = control.seg_incl;
    const double sin_b = std::sin(radians(incl)), cos_b = std::cos(radians(incl));
    const double eps = 1.0e-11;
    const auto eccentric = [&](double theta) {
        double c = std::cos(radians(theta - incl)) * k;
        if (std::fabs(c) < eps) c = eps;
        return std::atan2(std::sin(radians(theta - incl)), c);
    };
    const double t1 = eccentric(theta1), t2 = eccentric(theta2);
    double dt = (t2 - t1) / n;
    const double s = std::fabs(dt) < eps ? -1.0 : dt / std::fabs(dt);
    // A whole turn over the segment when the eccentric sweep runs against the bearings.
    dt += ((theta2 - theta1) / std::fabs(theta2 - theta1) - s) * kPi / n;
    // The last point from the end bearing itself, as the next segment's first is.
    const auto angle = [&](int32_t j) { return j == n ? t2 : t1 + dt * j; };
    const auto point_x = [&](double t) {
        return (std::cos(t) * sin_b + k * std::sin(t) * cos_b) * a + control.seg_v1;
    };
    const auto point_y = [&](double t) {
        return (std::cos(t) * cos_b - k * std::sin(t) * sin_b) * a + control.seg_v2;
    };
    for (int32_t j = 0; j < n; ++j) {
        append(e, point_x(angle(j)), point_y(angle(j)), point_x(angle(j + 1)),
               point_y(angle(j + 1)));
    }
}
}  // namespace

void append_wide_elements(const ControlBlock &control, WideElements *elements) {
    if (control.seg_radius == 0.0f) {
        append_line(control, elements);
    } else {
        append_arc(control, elements);
    }
}

void store_wide_elements(const WideElements &wide, int32_t first, int32_t count,
                         const ElementStore &store) {
    for (int32_t i = first; i < first + count; ++i) {
        const double dx = wide.end_x[i] - wide.start_x[i];
        const double dy = wide.end_y[i] - wide.start_y[i];
        const double length = std::hypot(dx, dy);
        store.start_x[i] = static_cast<float>(wide.start_x[i]);
        store.start_y[i] = static_cast<float>(wide.start_y[i]);
        store.end_x[i] = static_cast<float>(wide.end_x[i]);
        store.end_y[i] = static_cast<float>(wide.end_y[i]);
        store.point_x[i] = static_cast<float>(wide.start_x[i] + 0.5 * dx);
        store.point_y[i] = static_cast<float>(wide.start_y[i] + 0.5 * dy);
        store.elem_len[i] = static_cast<float>(length);
        store.norm_x[i] = static_cast<float>(-dy / length);
        store.norm_y[i] = static_cast<float>(dx / length);
    }
}
