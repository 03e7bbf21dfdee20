// point_row.h: one point's values as the point columns of the package's tables
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "common/failure_kind.h"
#include "common/number_text.h"
#include "rocklib/point_values.h"

// "column NAME is not finite (VALUE) at WHERE": a value no table may hold.
inline std::string non_finite_column(const char *column, double value, const std::string &where) {
    return std::string("column ") + column + " is not finite (" + real_text(value) + ") at " +
           where;
}

// Appends the columns of kPointValueNames, separated by commas, for the stresses and
// displacements `v`, the stress along the axis and the strength factor and failure angle
// (degrees), as point_column_values
// gives them. Without a strength the three strength columns are empty. The first value that is
// not finite sets `fault`, when it is empty, naming its column and the point (`where`, asked
// only then).
inline void append_point_values(std::string &line, const PointColumnValues &values,
                                bool has_strength, std::string &fault,
                                const std::function<std::string()> &where) {
    const auto append = [&](size_t k) {
        const double value = values.reals[k];
        if (fault.empty() && !std::isfinite(value)) {
            fault = non_finite_column(point_real_name(k), value, where());
        }
        append_real(line, value);
    };
    for (size_t k = 0; k + 2 < kPointRealCount; ++k) {
        append(k);
        line += ',';
    }
    if (!has_strength) {
        line += ",,";
        return;
    }
    append(kFailureColumn - 1);
    line += ',';
    line += failure_kind_name(values.failure);
    line += ',';
    append(kFailureColumn);
}

template <typename Values>
void append_point_columns(std::string &line, const Values &v, double sigma_zz, bool has_strength,
                          double strength_ratio, double fail_angle, std::string &fault,
                          const std::function<std::string()> &where) {
    append_point_values(line,
                        point_column_values(v, sigma_zz, has_strength, strength_ratio, fail_angle),
                        has_strength, fault, where);
}
