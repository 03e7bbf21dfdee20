// residual_check.h: a solve's answer checked against the boundary equations with the exact
// kernels, not with the operator the solver used
//
// The residual a compressed solve reports is that of its own operator, no bound on the error of
// the exact equations; this one is. Every element's two equations are checked up to
// kCheckEveryElementUpTo elements (N^2 kernel pairs, a fraction of the solve's own cost there);
// beyond, kCheckedSample elements drawn with a fixed seed. An equation's residual is compared
// with the largest right-hand side, so a check that passes says that each checked element
// carries its applied load to that fraction of the largest; with m sampled elements, a fault
// that puts the residual of a fraction p of the elements above the tolerance escapes the check
// with probability at most (1 - p)^m (m = 4,096: a fault on 0.5 % of the elements, e^-20).
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/boundary_model.h"
#include "engine/boundary_solver.h"
#include "engine/element_images.h"

constexpr int32_t kCheckEveryElementUpTo = 16384;
constexpr int32_t kCheckedSample = 4096;

// b - A x on the two equations of each of `elements` (in that order), A's rows computed afresh
// from the exact kernels over `threads` threads (0: all cores). `rhs` and `loads` hold 2N values.
std::vector<double> exact_residual(const BoundaryModel &model, const ImageTable &images,
                                   const std::vector<double> &rhs, const std::vector<double> &loads,
                                   const std::vector<int32_t> &elements, int32_t threads);

// The check's figures from the residual of `elements`: report->checked_residual, the largest
// |b_i - (A x)_i| over them relative to the largest |b_i|, and report->checked_elements. An error
// with those figures, naming the worst element, when they pass settings.check_tolerance.
Status accept_residual(const std::vector<double> &residual, const std::vector<int32_t> &elements,
                       const std::vector<double> &rhs, const SolverSettings &settings,
                       SolverReport *report);

// The elements checked in a model of n: all, or the fixed-seed sample, ascending.
std::vector<int32_t> checked_elements(int32_t n);

// The check of a solve's `loads` (2N values, as the unknowns): exact_residual on
// checked_elements, then accept_residual.
Status check_true_residual(const BoundaryModel &model, const ImageTable &images,
                           const std::vector<double> &loads, const SolverSettings &settings,
                           SolverReport *report);
