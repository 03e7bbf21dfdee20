// field_points.h: stresses and displacements at field points off the boundary, over many threads
#pragma once

#include <cstdint>

#include "common/status.h"
#include "engine/checked_points.h"
#include "engine/point_evaluation.h"

// Stresses and displacements at one field point off the boundary, computed as for a result point
// of a pass after pass 0 (the same running sums, in Real).
template <typename Real>
struct FieldPointValues {
    // Total stress in x, y: the given field stress plus the induced.
    Real sxx, syy, txy;
    // As principal_stresses gives them for that state.
    Real stress_1, stress_3, stress_dir;
    // Displacement.
    Real disp_x, disp_y;
    // 0 when the point lies on an element's (or image's) end or line where the kernel has no
    // finite value; the other fields are then 0.
    int32_t finite;
};

// Evaluates `count` points (x[i], y[i]) with their field stresses (field_sxx[i], field_syy[i] and,
// unless it is null, field_txy[i]) over `threads` threads (0: all cores); the results do not
// depend on the thread count.
template <typename Real>
void evaluate_field_points(const SolvedBoundary<Real> &boundary, int32_t count, const Real *x,
                           const Real *y, const Real *field_sxx, const Real *field_syy,
                           FieldPointValues<Real> *values, int32_t threads,
                           const Real *field_txy = nullptr);

// The same in 64-bit reals through the exact or the checked fast method (checked_points.h).
Status evaluate_field_points_checked(const SolvedBoundary<double> &boundary, int32_t count,
                                     const double *x, const double *y, const double *field_sxx,
                                     const double *field_syy, const double *field_txy,
                                     FieldPointValues<double> *values,
                                     const PointEvaluationSettings &settings,
                                     PointEvaluationReport *report);
