// point_row.h: one point's values as the point columns of the package's tables
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "common/failure_kind.h"
#include "common/number_text.h"
#include "common/point_columns.h"

// "column NAME is not finite (VALUE) at WHERE": a value no table may hold.
inline std::string non_finite_column(const char *column, double value, const std::string &where) {
    return std::string("column ") + column + " is not finite (" + real_text(value) + ") at " +
           where;
}

// Appends the columns of kPointValueNames, separated by commas, for the stresses and
// displacements `v` (any struct with sxx, syy, txy, stress_1, stress_3, stress_dir, disp_x,
// disp_y) and the strength factor and failure angle (degrees). Without a strength the three
// strength columns are empty. The first value that is not finite sets `fault`, when it is
// empty, naming its column and the point (`where`, asked only then).
template <typename Values>
void append_point_columns(std::string &line, const Values &v, bool has_strength,
                          double strength_ratio, double fail_angle, std::string &fault,
                          const std::function<std::string()> &where) {
    size_t column = 0;
    const auto append = [&](double value) {
        if (fault.empty() && !std::isfinite(value)) {
            fault = non_finite_column(kPointValueNames[column], value, where());
        }
        append_real(line, value);
        ++column;
    };
    // stress_dir is measured from the y axis towards the x axis.
    const double bearing = axis_bearing_degrees(std::sin(v.stress_dir), std::cos(v.stress_dir));
    for (double value : {v.stress_1, v.stress_3, bearing, v.sxx, v.syy, v.txy, v.disp_x, v.disp_y,
                         std::hypot(v.disp_x, v.disp_y)}) {
        append(value);
        line += ',';
    }
    if (!has_strength) {
        line += ",,";
        return;
    }
    append(strength_ratio);
    line += ',';
    line += failure_kind_name(
        failure_kind(static_cast<float>(strength_ratio), static_cast<float>(fail_angle)));
    line += ',';
    ++column;
    append(fail_angle);
}
