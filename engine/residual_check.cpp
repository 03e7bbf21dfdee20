// residual_check.cpp: a solve's answer checked against the boundary equations with the exact
// kernels
#include "engine/residual_check.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/boundary_equations.h"
#include "engine/parallel_for.h"

namespace {
// Elements a thread checks at a time.
constexpr int32_t kElementsPerTask = 16;
// The sample's seed: fixed, so that a run's check does not change from one run to the next.
constexpr uint32_t kSampleSeed = 20240611;
}  // namespace

std::vector<double> exact_residual(const BoundaryModel &model, const ImageTable &images,
                                   const std::vector<double> &rhs, const std::vector<double> &loads,
                                   const std::vector<int32_t> &elements, int32_t threads) {
    const int32_t n = model.element_count();
    const int64_t size = 2 * static_cast<int64_t>(n);
    const auto count = static_cast<int64_t>(elements.size());
    std::vector<double> residual(2 * elements.size());
    parallel_for((count + kElementsPerTask - 1) / kElementsPerTask, threads, [&](int64_t task) {
        std::vector<double> rows(2 * size);
        const int64_t end = std::min(count, (task + 1) * kElementsPerTask);
        for (int64_t k = task * kElementsPerTask; k < end; ++k) {
            const int32_t i = elements[k];
            // A midpoint on an element's end has no equations; the solvers refuse it first.
            if (equation_block(model, images, i, i + 1, 0, n, rows.data(), 2) >= 0) {
                residual[2 * k] = residual[2 * k + 1] = NAN;
                continue;
            }
            for (int64_t r = 0; r < 2; ++r) {
                double sum = rhs[2 * i + r];
                for (int64_t c = 0; c < size; ++c) sum -= rows[r + 2 * c] * loads[c];
                residual[2 * k + r] = sum;
            }
        }
    });
    return residual;
}

Status accept_residual(const std::vector<double> &residual, const std::vector<int32_t> &elements,
                       const std::vector<double> &rhs, const SolverSettings &settings,
                       SolverReport *report) {
    double peak = 0.0, worst = 0.0;
    for (double b : rhs) peak = std::max(peak, std::fabs(b));
    size_t worst_at = 0;
    for (size_t k = 0; k < residual.size(); ++k) {
        // NaN is the worst of all.
        if (!(std::fabs(residual[k]) <= worst)) {
            worst = std::isnan(residual[k]) ? HUGE_VAL : std::fabs(residual[k]);
            worst_at = k;
        }
    }
    report->checked_elements = static_cast<int32_t>(elements.size());
    report->checked_residual = peak > 0.0 ? worst / peak : worst;
    if (report->checked_residual <= settings.check_tolerance) return Status();
    char text[256];
    std::snprintf(text, sizeof text,
                  "the %s solve's loads fail the check with the exact kernels: a residual of "
                  "%.1e of the largest right-hand side at element %d (%d of %zu elements "
                  "checked), above %.0e",
                  solver_method_name(report->method), report->checked_residual,
                  elements.empty() ? 0 : elements[worst_at / 2] + 1, report->checked_elements,
                  rhs.size() / 2, settings.check_tolerance);
    return Status::error(text);
}

std::vector<int32_t> checked_elements(int32_t n) {
    std::vector<int32_t> elements;
    if (n <= kCheckEveryElementUpTo) {
        elements.resize(n);
        for (int32_t i = 0; i < n; ++i) elements[i] = i;
        return elements;
    }
    // A partial Fisher-Yates shuffle: kCheckedSample distinct elements, each as likely.
    std::vector<int32_t> all(n);
    for (int32_t i = 0; i < n; ++i) all[i] = i;
    std::mt19937 draws(kSampleSeed);
    for (int32_t k = 0; k < kCheckedSample; ++k) {
        std::uniform_int_distribution<int32_t> pick(k, n - 1);
        std::swap(all[k], all[pick(draws)]);
    }
    elements.assign(all.begin(), all.begin() + kCheckedSample);
    std::sort(elements.begin(), elements.end());
    return elements;
}

Status check_true_residual(const BoundaryModel &model, const ImageTable &images,
                           const std::vector<double> &loads, const SolverSettings &settings,
                           SolverReport *report) {
    const std::vector<int32_t> elements = checked_elements(model.element_count());
    const std::vector<double> rhs = boundary_rhs(model);
    const std::vector<double> residual =
        exact_residual(model, images, rhs, loads, elements, settings.threads);
    return accept_residual(residual, elements, rhs, settings, report);
}
