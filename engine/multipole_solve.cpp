// multipole_solve.cpp: GMRES over fast multipole products, with a block-Jacobi preconditioner
#include "engine/multipole_solve.h"

#include <chrono>

#include "engine/block_jacobi.h"
#include "engine/boundary_equations.h"
#include "engine/cluster_tree.h"
#include "engine/elapsed.h"
#include "engine/fmm_evaluation.h"
#include "engine/gmres.h"
#include "engine/memory_budget.h"
#include "engine/ordered_equations.h"
#include "engine/residual_check.h"

namespace {
// Elements per leaf of the preconditioner's tree, and images per leaf box of the products.
constexpr int32_t kLeafElements = 32;
// Krylov vectors before a restart: the preconditioned system converges in a few dozen.
constexpr int32_t kRestart = 60;

// Bytes the products hold beside the model: per image its table, loads and forces in tree
// order (13 doubles) and some two boxes per leaf of series in both trees (2 x 2 x 43 complex
// values each), and with a ground surface the source boxes' mirrored series as well; per
// element its point and sums. Taken before the plan is made.
uint64_t product_bytes(int32_t elements, int32_t images, bool ground) {
    const uint64_t slots = static_cast<uint64_t>(elements) * static_cast<uint64_t>(images);
    const uint64_t series_trees = ground ? 3 : 2;
    const uint64_t per_slot = 13 * 8 + 2 * (2 * 43 * 16 + 64) * series_trees / kLeafElements;
    const uint64_t per_element = sizeof(PointRequest<double>) + sizeof(PointSums<double>) + 7 * 8;
    return slots * per_slot + static_cast<uint64_t>(elements) * per_element;
}

// The midpoints of the reordered model as the products' points: each in its element's frame,
// taking its own element's self term, with no field stress.
std::vector<PointRequest<double>> midpoint_requests(const BoundaryModel &model) {
    std::vector<PointRequest<double>> points(model.element_count());
    for (int32_t i = 0; i < model.element_count(); ++i) {
        PointRequest<double> &point = points[i];
        point.x = 0.5 * (model.start_x[i] + model.end_x[i]);
        point.y = 0.5 * (model.start_y[i] + model.end_y[i]);
        const double nx = model.norm_x[i], ny = model.norm_y[i];
        point.rc = 2.0 * ny * ny - 1.0;
        point.rs = 2.0 * nx * ny;
        point.self_element = i;
    }
    return points;
}
}  // namespace

Status solve_multipole(const BoundaryModel &model, const ImageTable &images,
                       const SolverSettings &settings, std::vector<double> *loads,
                       SolverReport *report) {
    const int32_t n = model.element_count();
    const auto start = std::chrono::steady_clock::now();
    MemoryBudget budget(settings.memory_budget);
    GmresSettings gmres_settings = iteration_settings(settings);
    gmres_settings.restart = kRestart;
    const uint64_t products = product_bytes(n, images.image_count, model.ground.present);
    if (!budget.reserve(products)) {
        return budget_refusal(n, budget.refusal("the multipole products", products));
    }
    OrderedSystem system;
    Status status = build_ordered_system(model, kLeafElements, settings.threads, gmres_settings,
                                         &budget, &system);
    if (!status.ok()) return status;

    const std::vector<PointRequest<double>> points = midpoint_requests(system.sorted);
    FastEvaluationSettings fast;
    // The products a hundredth of the residual asked for, within what 64-bit sums reach.
    fast.tolerance = std::max(0.01 * settings.tolerance, 1.0e-14);
    fast.threads = settings.threads;
    FastEvaluation product_plan;
    status = FastEvaluation::plan(system.images, system.sorted.constants, n, points.data(), fast,
                                  &product_plan);
    if (!status.ok()) return status;
    report->matrix_bytes = product_plan.bytes() + system.preconditioner.bytes();
    report->peak_bytes = budget.peak();
    report->assembly_seconds = seconds_since(start);

    std::vector<double> shear(n), normal(n);
    std::vector<PointSums<double>> sums(n);
    EndPointMark end_point;
    // A x: the equations' rows are the induced shear and normal stress, doubled, with the sign
    // changed (boundary_equations.h).
    const LinearMap product = [&](const double *in, double *out) {
        for (int32_t k = 0; k < n; ++k) {
            shear[k] = in[2 * k];
            normal[k] = in[2 * k + 1];
        }
        product_plan.evaluate(shear.data(), normal.data(), sums.data(), false);
        for (int32_t k = 0; k < n; ++k) {
            if (sums[k].finite == 0) end_point.mark(k);
            out[2 * k] = -sums[k].t;
            out[2 * k + 1] = -sums[k].b;
        }
    };
    const auto solution_start = std::chrono::steady_clock::now();
    GmresReport gmres_report;
    status = solve_ordered(model, system, product, gmres_settings, loads, &gmres_report);
    if (end_point.point >= 0) return end_point_error(system.tree.order[end_point.point]);
    report->iterations = gmres_report.iterations;
    report->relative_residual = gmres_report.relative_residual;
    if (!status.ok()) return status;
    status = check_true_residual(model, images, *loads, settings, report);
    report->solution_seconds = seconds_since(solution_start);
    return status;
}
