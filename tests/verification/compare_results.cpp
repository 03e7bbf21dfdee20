// compare_results.cpp: a check's quantity taken from a result file and set against its reference
#include "tests/verification/compare_results.h"

#include <cmath>
#include <cstdio>

namespace {
// The check's quantity at the result point nearest its named point, in the model's units.
double measured(const ResultSet &results, const Check &check) {
    const std::vector<PointValues> &pass = results.passes[check.pass];
    const int i = nearest_point(pass, check.x, check.y);
    const PointValues &point = pass[i];
    const ElementValues &element = results.elements[i];
    const double r = std::hypot(point.point_x, point.point_y);
    switch (check.kind) {
        case Quantity::kWallStress:
            return stress_along(point, 1.0, 0.0);
        case Quantity::kWallDisplacement:
            return -(point.disp_x * element.norm_x + point.disp_y * element.norm_y);
        case Quantity::kRadialStress:
            return stress_along(point, point.point_x / r, point.point_y / r);
        case Quantity::kHoopStress:
            return stress_along(point, -point.point_y / r, point.point_x / r);
    }
    return NAN;
}

}  // namespace

Outcome compare(const ResultSet &results, const Check &check) {
    Outcome outcome;
    outcome.value = measured(results, check) / check.unit;
    const double basis = check.basis == ErrorBasis::kReference ? std::fabs(check.reference) : 1.0;
    outcome.error = 100.0 * (outcome.value - check.reference) / basis;
    outcome.within = std::fabs(outcome.error) <= check.tolerance;
    if (check.quoted_decimals >= 0) {
        const double half_digit = 0.5 * std::pow(10.0, -check.quoted_decimals);
        if (std::fabs(check.reference - check.quoted) > half_digit * (1.0 + 1e-9)) {
            char text[120];
            std::snprintf(text, sizeof text, "derived %.6f does not round to the printed %.*f",
                          check.reference, check.quoted_decimals, check.quoted);
            outcome.reference_fault = text;
        }
    }
    return outcome;
}

bool fits(const ResultSet &results, const Check &check) {
    if (check.pass >= static_cast<int>(results.passes.size())) return false;
    const std::vector<PointValues> &pass = results.passes[check.pass];
    if (pass.empty()) return false;
    const int i = nearest_point(pass, check.x, check.y);
    // Off the boundary the points of a pass spread out, so allow two element lengths.
    return std::hypot(pass[i].point_x - check.x, pass[i].point_y - check.y) <=
           2.0 * results.elements[i].elem_len;
}
