// boundary_solver.cpp: the fictitious loads of a model of any size, solved in 64-bit reals
#include "engine/boundary_solver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/block_jacobi.h"
#include "engine/boundary_equations.h"
#include "engine/cluster_tree.h"
#include "engine/dense_solve.h"
#include "engine/elapsed.h"
#include "engine/gmres.h"
#include "engine/hmatrix.h"
#include "engine/multipole_solve.h"
#include "engine/ordered_equations.h"
#include "engine/parallel_for.h"
#include "engine/residual_check.h"

namespace {
// Elements per leaf cluster: the size of the preconditioner's blocks and the dense near field.
constexpr int32_t kLeafElements = 32;
// Rows a thread assembles or checks at a time.
constexpr int32_t kRowsPerTask = 16;

double norm(const std::vector<double> &v) {
    double sum = 0.0;
    for (double value : v) sum += value * value;
    return std::sqrt(sum);
}

Status solve_dense(const BoundaryModel &model, const ImageTable &images,
                   const SolverSettings &settings, std::vector<double> *loads,
                   SolverReport *report) {
    const int32_t n = model.element_count();
    const int64_t size = 2 * static_cast<int64_t>(n);
    const auto start = std::chrono::steady_clock::now();
    std::vector<double> matrix(static_cast<size_t>(size * size));
    EndPointMark end_point;
    const int64_t tasks = (n + kRowsPerTask - 1) / kRowsPerTask;
    parallel_for(tasks, settings.threads, [&](int64_t task) {
        const int32_t first = static_cast<int32_t>(task) * kRowsPerTask;
        const int32_t last = std::min(n, first + kRowsPerTask);
        const int32_t hit =
            equation_block(model, images, first, last, 0, n, matrix.data() + 2 * first, size);
        if (hit >= 0) end_point.mark(hit);
    });
    if (end_point.point >= 0) return end_point_error(end_point.point);
    report->assembly_seconds = seconds_since(start);
    const std::vector<double> rhs = boundary_rhs(model);
    *loads = rhs;
    const auto solution_start = std::chrono::steady_clock::now();
    Status status = dense_solve(static_cast<int32_t>(size), matrix, *loads);
    if (!status.ok()) return status;
    std::vector<double>().swap(matrix);
    // The residual with A's rows computed afresh, as the dense solve destroys its matrix.
    const std::vector<int32_t> elements = checked_elements(n);
    const std::vector<double> residual =
        exact_residual(model, images, rhs, *loads, elements, settings.threads);
    // From a sample, the estimate of the whole residual's norm.
    const double coverage = std::sqrt(static_cast<double>(n) / elements.size());
    const double scale = norm(rhs);
    report->relative_residual = coverage * norm(residual) / (scale > 0.0 ? scale : 1.0);
    report->solution_seconds = seconds_since(solution_start);
    if (!(report->relative_residual <= settings.tolerance)) {
        char message[160];
        std::snprintf(message, sizeof message,
                      "the dense solve left a relative residual of %.1e, above %.0e: the "
                      "boundary equations are too ill-conditioned",
                      report->relative_residual, settings.tolerance);
        return Status::error(message);
    }
    return accept_residual(residual, elements, rhs, settings, report);
}

Status solve_iterative(const BoundaryModel &model, const ImageTable &images,
                       const SolverSettings &settings, std::vector<double> *loads,
                       SolverReport *report) {
    const int32_t n = model.element_count();
    const auto start = std::chrono::steady_clock::now();
    MemoryBudget budget(settings.memory_budget);
    const GmresSettings gmres_settings = iteration_settings(settings);
    OrderedSystem system;
    Status status = build_ordered_system(model, kLeafElements, settings.threads, gmres_settings,
                                         &budget, &system);
    if (!status.ok()) return status;
    HMatrixSettings matrix_settings;
    // Each block a tenth of the residual asked for, but within what 64-bit sums can reach.
    matrix_settings.tolerance = std::max(0.1 * settings.tolerance, 1.0e-12);
    matrix_settings.threads = settings.threads;
    matrix_settings.budget = &budget;
    HMatrix matrix;
    status = HMatrix::build(system.tree, model.images, *system.source, matrix_settings, &matrix);
    report->peak_bytes = budget.peak();
    if (system.source->end_point() >= 0) {
        return end_point_error(system.tree.order[system.source->end_point()]);
    }
    if (!status.ok()) return budget.refused() ? budget_refusal(n, status) : status;
    const HMatrixStats stats = matrix.stats();
    report->matrix_bytes = matrix.bytes() + system.preconditioner.bytes();
    report->low_rank_blocks = stats.low_rank_blocks;
    report->largest_rank = stats.largest_rank;
    report->assembly_seconds = seconds_since(start);

    const auto solution_start = std::chrono::steady_clock::now();
    GmresReport gmres_report;
    status = solve_ordered(
        model, system, [&](const double *in, double *out) { matrix.multiply(in, out); },
        gmres_settings, loads, &gmres_report);
    report->iterations = gmres_report.iterations;
    report->relative_residual = gmres_report.relative_residual;
    if (!status.ok()) return status;
    status = check_true_residual(model, images, *loads, settings, report);
    report->solution_seconds = seconds_since(solution_start);
    return status;
}
}  // namespace

GmresSettings iteration_settings(const SolverSettings &settings) {
    GmresSettings gmres;
    gmres.tolerance = settings.tolerance;
    const Progress progress = settings.progress;
    const double tolerance = settings.tolerance;
    gmres.on_iteration = [progress, tolerance](int32_t, double estimate) {
        const double done = std::log(std::max(estimate, tolerance)) / std::log(tolerance);
        progress(ProgressStage::kIterations, std::clamp(done, 0.0, 1.0));
    };
    return gmres;
}

uint64_t dense_matrix_bytes(int32_t n) {
    const uint64_t size = 2 * static_cast<uint64_t>(n);
    return size * size * sizeof(double);
}

Status solve_boundary_loads(const BoundaryModel &model, const ImageTable &images,
                            const SolverSettings &settings, std::vector<double> *loads,
                            SolverReport *report) {
    const int32_t n = model.element_count();
    *report = SolverReport{};
    report->dense_bytes = dense_matrix_bytes(n);
    SolverMethod method = settings.method;
    if (method == SolverMethod::kAuto) {
        method = report->dense_bytes <= std::min(kDenseSolveBudget, settings.memory_budget)
                     ? SolverMethod::kDense
                     : SolverMethod::kMultipole;
    }
    report->method = method;
    const Status ground = check_ground_surface(model);
    if (!ground.ok()) return ground;
    settings.progress(ProgressStage::kAssembly);
    if (n == 0) {
        loads->clear();
        return Status();
    }
    if (method == SolverMethod::kIterative) {
        return solve_iterative(model, images, settings, loads, report);
    }
    if (method == SolverMethod::kMultipole) {
        return solve_multipole(model, images, settings, loads, report);
    }
    if (report->dense_bytes > settings.memory_budget) {
        return Status::error("the dense solve of " + std::to_string(n) + " elements needs " +
                             gibibytes(report->dense_bytes) + ", beyond the memory budget of " +
                             gibibytes(settings.memory_budget));
    }
    report->matrix_bytes = report->peak_bytes = report->dense_bytes;
    return solve_dense(model, images, settings, loads, report);
}

const char *solver_method_name(SolverMethod method) {
    switch (method) {
        case SolverMethod::kDense:
            return "dense";
        case SolverMethod::kIterative:
            return "iterative";
        case SolverMethod::kMultipole:
            return "multipole";
        case SolverMethod::kAuto:
            break;
    }
    return "auto";
}
