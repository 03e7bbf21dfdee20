// pass_checks.cpp: the last guard that keeps non-finite values out of a pass's results
#include <cmath>
#include <cstdio>

#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "common/error_report.h"

namespace {
// A per-point result array and its name in the message.
struct NamedResult {
    const float *values;
    const char *name;
};
}  // namespace

void check_pass_results() {
    const NamedResult results[] = {
        {model.stress_1, "stress_1"},     {model.stress_3, "stress_3"},
        {model.stress_dir, "stress_dir"}, {model.disp_x, "disp_x"},
        {model.disp_y, "disp_y"},         {model.strength_ratio, "strength_ratio"},
        {model.fail_angle, "fail_angle"},
    };
    for (int32_t i = 0; i < control.point_count; ++i) {
        for (const NamedResult &result : results) {
            if (std::isfinite(result.values[i])) continue;
            char message[200];
            std::snprintf(message, sizeof message,
                          "Result point %d of pass %d has a non-finite %s; the model is "
                          "numerically degenerate",
                          static_cast<int>(i + 1), static_cast<int>(control.pass_no), result.name);
            stop_on_error(kErrorNumerical, message);
        }
    }
}
