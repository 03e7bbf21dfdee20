// field_points.cpp: stresses and displacements at field points off the boundary, over many threads
#include "engine/field_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/point_stresses.h"

namespace {
template <typename Real>
bool all_finite(const FieldPointValues<Real> &v) {
    const Real fields[] = {v.sxx,      v.syy,        v.txy,    v.stress_1,
                           v.stress_3, v.stress_dir, v.disp_x, v.disp_y};
    return std::all_of(std::begin(fields), std::end(fields),
                       [](Real f) { return std::isfinite(f); });
}

// A point off the boundary: the global frame and no self term.
template <typename Real>
std::vector<PointRequest<Real>> field_requests(int32_t count, const Real *x, const Real *y,
                                               const Real *field_sxx, const Real *field_syy,
                                               const Real *field_txy) {
    std::vector<PointRequest<Real>> points(count);
    for (int32_t i = 0; i < count; ++i) {
        points[i].x = x[i];
        points[i].y = y[i];
        points[i].a = static_cast<Real>(2.0 * field_sxx[i]);
        points[i].b = static_cast<Real>(2.0 * field_syy[i]);
        if (field_txy != nullptr) points[i].t = static_cast<Real>(2.0 * field_txy[i]);
    }
    return points;
}

template <typename Real>
void field_values(int32_t count, const PointSums<Real> *sums, FieldPointValues<Real> *values) {
    for (int32_t i = 0; i < count; ++i) {
        const PointSums<Real> &s = sums[i];
        FieldPointValues<Real> &v = values[i];
        v = FieldPointValues<Real>{};
        if (s.finite == 0) continue;
        v.sxx = s.a * Real(0.5);
        v.syy = s.b * Real(0.5);
        v.txy = s.t * Real(0.5);
        principal_stresses(s.a, s.b, s.t, &v.stress_1, &v.stress_3, &v.stress_dir);
        v.disp_x = s.disp_x;
        v.disp_y = s.disp_y;
        v.finite = 1;
        if (!all_finite(v)) v = FieldPointValues<Real>{};
    }
}
}  // namespace

template <typename Real>
void evaluate_field_points(const SolvedBoundary<Real> &boundary, int32_t count, const Real *x,
                           const Real *y, const Real *field_sxx, const Real *field_syy,
                           FieldPointValues<Real> *values, int32_t threads, const Real *field_txy) {
    const std::vector<PointRequest<Real>> points =
        field_requests(count, x, y, field_sxx, field_syy, field_txy);
    std::vector<PointSums<Real>> sums(count);
    evaluate_points(boundary, count, points.data(), sums.data(), threads);
    field_values(count, sums.data(), values);
}

Status evaluate_field_points_checked(const SolvedBoundary<double> &boundary, int32_t count,
                                     const double *x, const double *y, const double *field_sxx,
                                     const double *field_syy, const double *field_txy,
                                     FieldPointValues<double> *values,
                                     const PointEvaluationSettings &settings,
                                     PointEvaluationReport *report) {
    const std::vector<PointRequest<double>> points =
        field_requests(count, x, y, field_sxx, field_syy, field_txy);
    std::vector<PointSums<double>> sums(count);
    const Status status =
        evaluate_points_checked(boundary, count, points.data(), sums.data(), settings, report);
    if (!status.ok()) return status;
    field_values(count, sums.data(), values);
    return Status();
}

template void evaluate_field_points<float>(const SolvedBoundary<float> &, int32_t, const float *,
                                           const float *, const float *, const float *,
                                           FieldPointValues<float> *, int32_t, const float *);
template void evaluate_field_points<double>(const SolvedBoundary<double> &, int32_t, const double *,
                                            const double *, const double *, const double *,
                                            FieldPointValues<double> *, int32_t, const double *);
