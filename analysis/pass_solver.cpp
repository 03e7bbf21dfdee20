// pass_solver.cpp: fictitious loads by block Gauss-Seidel sweeps and the residual they leave
#include <cmath>
#include <cstdio>

#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "common/error_report.h"

namespace {
// Relative residual above which the loads are reported as unsettled.
constexpr double kResidualWarning = 1.0e-3;

// Euclidean norm of rhs - M * loads over the 2N boundary equations, in double.
double residual_norm() {
    double sum = 0.0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        double r_s = model.rhs_shear[i];
        double r_n = model.rhs_normal[i];
        for (int32_t j = 0; j < control.source_count; ++j) {
            const double ls = model.load_shear[j];
            const double ln = model.load_normal[j];
            r_s -= model.infl_xy_s[i][j] * ls + model.infl_xy_n[i][j] * ln;
            r_n -= model.infl_yy_s[i][j] * ls + model.infl_yy_n[i][j] * ln;
        }
        sum += r_s * r_s + r_n * r_n;
    }
    return std::sqrt(sum);
}

double rhs_norm() {
    double sum = 0.0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        sum += static_cast<double>(model.rhs_shear[i]) * model.rhs_shear[i] +
               static_cast<double>(model.rhs_normal[i]) * model.rhs_normal[i];
    }
    return std::sqrt(sum);
}

[[noreturn]] void stop_on_singular_block(int32_t i) {
    char message[200];
    std::snprintf(message, sizeof message,
                  "Result point %d of pass %d: zero determinant of element %d's equations; check "
                  "the boundary segments",
                  static_cast<int>(i + 1), static_cast<int>(control.pass_no),
                  static_cast<int>(i + 1));
    stop_on_error(kErrorNumerical, message);
}

// One sweep over the points; running residuals and determinant are stored as 32-bit reals.
void sweep() {
    for (int32_t i = 0; i < control.point_count; ++i) {
        float r_s = model.rhs_shear[i];
        float r_n = model.rhs_normal[i];
        for (int32_t j = 0; j < control.source_count; ++j) {
            if (j == i) continue;
            const double ls = model.load_shear[j];
            const double ln = model.load_normal[j];
            r_s =
                static_cast<float>(r_s - (ls * model.infl_xy_s[i][j] + ln * model.infl_xy_n[i][j]));
            r_n =
                static_cast<float>(r_n - (model.infl_yy_s[i][j] * ls + model.infl_yy_n[i][j] * ln));
        }
        const double yy_s = model.infl_yy_s[i][i];
        const double yy_n = model.infl_yy_n[i][i];
        const double xy_s = model.infl_xy_s[i][i];
        const double xy_n = model.infl_xy_n[i][i];
        const float det = static_cast<float>(yy_n * xy_s - xy_n * yy_s);
        if (det == 0.0f || !std::isfinite(det)) stop_on_singular_block(i);
        model.load_shear[i] = static_cast<float>((r_s * yy_n - r_n * xy_n) / det);
        model.load_normal[i] = static_cast<float>((r_n * xy_s - r_s * yy_s) / det);
    }
}
}  // namespace

void solve_loads() {
    // With all right-hand sides zero the starting residual sets the scale instead.
    double scale = rhs_norm();
    if (scale == 0.0) scale = residual_norm();
    int32_t sweeps = 0;
    do {
        sweep();
        ++sweeps;
    } while (sweeps < control.solver_sweeps);
    const double residual = scale > 0.0 ? residual_norm() / scale : 0.0;
    if (!std::isfinite(residual)) {
        // More sweeps cannot mend numbers that left the range of 32-bit reals.
        std::fprintf(stderr,
                     "Warning: the boundary equations overflowed the range of 32-bit reals "
                     "(residual %g after %d sweep%s); check the magnitudes in the model\n",
                     residual, static_cast<int>(sweeps), sweeps == 1 ? "" : "s");
        std::fflush(stderr);
    } else if (residual > kResidualWarning) {
        std::fprintf(stderr,
                     "Warning: the boundary equations settled only to a relative residual of %.1e "
                     "after %d sweep%s; raise solver_sweeps\n",
                     residual, static_cast<int>(sweeps), sweeps == 1 ? "" : "s");
        std::fflush(stderr);
    }
}
