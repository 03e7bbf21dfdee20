// point_values.h: one point's values in the order of the point columns every table uses
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

#include "common/failure_kind.h"
#include "common/point_columns.h"

// The point columns that hold reals: those of kPointValueNames but `failure`, in its order.
constexpr size_t kPointRealCount = 12;
// Where `failure` stands among kPointValueNames: the reals before it and after it.
constexpr size_t kFailureColumn = 11;

// Name of real column k (0 .. kPointRealCount - 1).
inline const char *point_real_name(size_t k) {
    return kPointValueNames[k < kFailureColumn ? k : k + 1];
}

struct PointColumnValues {
    // The reals of the point columns; without a strength the strength factor and the failure
    // angle are NaN, as the tables leave them empty.
    std::array<double, kPointRealCount> reals;
    FailureKind failure = FailureKind::kNone;
};

// The values of a point from its stresses and displacements `v` (any struct with sxx, syy, txy,
// stress_1, stress_3, stress_dir, disp_x, disp_y), its stress along the axis and its strength
// factor and failure angle (degrees): one computation for every table and every binding, so that
// all give the same bits.
template <typename Values>
PointColumnValues point_column_values(const Values &v, double sigma_zz, bool has_strength,
                                      double strength_ratio, double fail_angle) {
    // stress_dir is measured from the y axis towards the x axis.
    const double bearing = axis_bearing_degrees(std::sin(v.stress_dir), std::cos(v.stress_dir));
    const double none = std::numeric_limits<double>::quiet_NaN();
    PointColumnValues out{{v.stress_1, v.stress_3, bearing, v.sxx, v.syy, v.txy, sigma_zz, v.disp_x,
                           v.disp_y, std::hypot(v.disp_x, v.disp_y),
                           has_strength ? strength_ratio : none, has_strength ? fail_angle : none},
                          FailureKind::kNone};
    if (has_strength) {
        out.failure =
            failure_kind(static_cast<float>(strength_ratio), static_cast<float>(fail_angle));
    }
    return out;
}
