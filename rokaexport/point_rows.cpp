// point_rows.cpp: the quantities rokaexport writes, derived from the stored values alone
#include "rokaexport/point_rows.h"

#include <cmath>
#include <utility>

#include "common/point_columns.h"

namespace {
float as_float(double value) {
    return static_cast<float>(value);
}
}  // namespace

void sigma1_direction(float stress_dir, bool element_frame, const ElementValues &element,
                      double &dir_x, double &dir_y) {
    const double along_1 = std::sin(static_cast<double>(stress_dir));
    const double along_2 = std::cos(static_cast<double>(stress_dir));
    if (element_frame) {
        // Axis 1 is the element's direction (norm_y, -norm_x), axis 2 its normal (norm_x, norm_y).
        dir_x = along_1 * element.norm_y + along_2 * element.norm_x;
        dir_y = -along_1 * element.norm_x + along_2 * element.norm_y;
    } else {
        dir_x = along_1;
        dir_y = along_2;
    }
    // Of the two senses of the axis, the one whose bearing lies in [0, 180).
    if (dir_x < 0.0 || (dir_x == 0.0 && dir_y < 0.0)) {
        dir_x = -dir_x;
        dir_y = -dir_y;
    }
}

float axis_bearing_deg(double dir_x, double dir_y) {
    // A bearing just below 180 can round to 180 itself in 32 bits: the axis of 0.
    const float rounded = as_float(axis_bearing_degrees(dir_x, dir_y));
    return rounded < 180.0f ? rounded : 0.0f;
}

bool failure_assessed(const ResultSet &results) {
    for (const PointValues &point : results.points) {
        if (point.strength_ratio != 0.0f || point.fail_angle != 0.0f) return true;
    }
    return false;
}

std::vector<ElementRow> element_rows(const ResultSet &results) {
    std::vector<ElementRow> rows;
    for (int32_t i = 0; i < results.element_count; ++i) {
        const ElementValues &element = results.elements[i];
        const PointValues &mid = results.points[i];
        // The element runs along (norm_y, -norm_x) from start to end.
        const double half_x = 0.5 * element.elem_len * element.norm_y;
        const double half_y = -0.5 * element.elem_len * element.norm_x;
        rows.push_back({i + 1, mid.point_x, mid.point_y, as_float(mid.point_x - half_x),
                        as_float(mid.point_y - half_y), as_float(mid.point_x + half_x),
                        as_float(mid.point_y + half_y), element.elem_len, element.norm_x,
                        element.norm_y});
    }
    return rows;
}

std::vector<PointRow> point_rows(const ResultSet &results) {
    std::vector<PointRow> rows;
    const int32_t count = results.element_count;
    const bool assessed = failure_assessed(results);
    for (size_t index = 0; index < results.points.size(); ++index) {
        const PointValues &point = results.points[index];
        const int32_t pass = static_cast<int32_t>(index / count);
        const int32_t i = static_cast<int32_t>(index % count);
        const PointValues &mid = results.points[i];
        double dir_x, dir_y;
        sigma1_direction(point.stress_dir, pass == 0, results.elements[i], dir_x, dir_y);
        const double s1 = point.stress_1, s3 = point.stress_3;
        PointRow row{};
        row.pass = pass;
        row.element = i + 1;
        row.x = point.point_x;
        row.y = point.point_y;
        row.distance = as_float(std::hypot(static_cast<double>(point.point_x) - mid.point_x,
                                           static_cast<double>(point.point_y) - mid.point_y));
        row.sigma1 = point.stress_1;
        row.sigma3 = point.stress_3;
        row.sigma1_bearing_deg = axis_bearing_deg(dir_x, dir_y);
        row.sigma1_dir_x = as_float(dir_x);
        row.sigma1_dir_y = as_float(dir_y);
        // sigma = s3 I + (s1 - s3) d d^T, d the unit vector along sigma1.
        row.sigma_xx = as_float(s3 + (s1 - s3) * dir_x * dir_x);
        row.sigma_yy = as_float(s3 + (s1 - s3) * dir_y * dir_y);
        row.tau_xy = as_float((s1 - s3) * dir_x * dir_y);
        row.ux = point.disp_x;
        row.uy = point.disp_y;
        row.u = as_float(std::hypot(static_cast<double>(point.disp_x), point.disp_y));
        row.strength_factor = point.strength_ratio;
        row.failure =
            assessed ? failure_kind(point.strength_ratio, point.fail_angle) : FailureKind::kNone;
        row.failure_angle_deg = point.fail_angle;
        rows.push_back(row);
    }
    return rows;
}

bool derived_values_finite(const ResultSet &results, std::string &error) {
    const std::pair<const char *, float PointRow::*> point_values[] = {
        {"distance", &PointRow::distance},
        {"sigma_xx", &PointRow::sigma_xx},
        {"sigma_yy", &PointRow::sigma_yy},
        {"tau_xy", &PointRow::tau_xy},
        {"u", &PointRow::u}};
    const std::pair<const char *, float ElementRow::*> element_values[] = {
        {"start_x", &ElementRow::start_x},
        {"start_y", &ElementRow::start_y},
        {"end_x", &ElementRow::end_x},
        {"end_y", &ElementRow::end_y}};
    const std::string beyond = " is beyond the range of 32-bit reals";
    for (const ElementRow &row : element_rows(results)) {
        for (const auto &[name, value] : element_values) {
            if (std::isfinite(row.*value)) continue;
            error = "element record, element " + std::to_string(row.element) + ": " + name + beyond;
            return false;
        }
    }
    for (const PointRow &row : point_rows(results)) {
        for (const auto &[name, value] : point_values) {
            if (std::isfinite(row.*value)) continue;
            error = "point record " + std::to_string(row.pass + 1) + " of " +
                    std::to_string(results.last_pass + 1) + ", point " +
                    std::to_string(row.element) + ": " + name + beyond;
            return false;
        }
    }
    return true;
}
