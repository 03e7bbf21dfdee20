// multipole_solve.cpp: GMRES over fast multipole products, with a block-Jacobi preconditioner
#include "engine/multipole_solve.h"

#include <chrono>

#include "engine/block_jacobi.h"
#include "engine/boundary_equations.h"
#include "engine/cluster_tree.h"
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

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Bytes the products hold beside the model: per image its table, loads and forces in tree
// order (13 doubles) and some two boxes per leaf of series in both trees (2 x 2 x 43 complex
// values each); per element its point and sums. Taken before the plan is made.
uint64_t product_bytes(int32_t elements, int32_t images) {
    const uint64_t slots = static_cast<uint64_t>(elements) * static_cast<uint64_t>(images);
    const uint64_t per_slot = 13 * 8 + 2 * (2 * 43 * 16 + 64) * 2 / kLeafElements;
    const uint64_t per_element = sizeof(PointRequest<double>) + sizeof(PointSums<double>) + 7 * 8;
    return slots * per_slot + static_cast<uint64_t>(elements) * per_element;
}

Status budget_refusal(int32_t n, const Status &refusal) {
    return Status::error("the multipole solve of " + std::to_string(n) +
                         " elements: " + refusal.message());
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
    const uint64_t gmres_bytes = gmres_workspace_bytes(2 * int64_t(n), gmres_settings);
    if (!budget.reserve(gmres_bytes)) {
        return budget_refusal(n, budget.refusal("GMRES's workspace", gmres_bytes));
    }
    const uint64_t products = product_bytes(n, images.image_count);
    if (!budget.reserve(products)) {
        return budget_refusal(n, budget.refusal("the multipole products", products));
    }
    std::vector<NodeBox> boxes(n);
    for (int32_t j = 0; j < n; ++j) {
        boxes[j] = {
            std::min(model.start_x[j], model.end_x[j]), std::max(model.start_x[j], model.end_x[j]),
            std::min(model.start_y[j], model.end_y[j]), std::max(model.start_y[j], model.end_y[j])};
    }
    const ClusterTree tree = make_cluster_tree(boxes, kLeafElements);
    const BoundaryModel sorted = reordered(model, tree.order);
    const ImageTable sorted_images = make_image_table(sorted);
    const EquationSource source(sorted, sorted_images);
    BlockJacobi preconditioner;
    Status status = BlockJacobi::build(tree, source, settings.threads, &budget, &preconditioner);
    if (source.end_point() >= 0) return end_point_error(tree.order[source.end_point()]);
    if (!status.ok()) return budget.refused() ? budget_refusal(n, status) : status;

    const std::vector<PointRequest<double>> points = midpoint_requests(sorted);
    FastEvaluationSettings fast;
    // The products a hundredth of the residual asked for, within what 64-bit sums reach.
    fast.tolerance = std::max(0.01 * settings.tolerance, 1.0e-14);
    fast.threads = settings.threads;
    FastEvaluation product_plan;
    status = FastEvaluation::plan(sorted_images, sorted.constants, n, points.data(), fast,
                                  &product_plan);
    if (!status.ok()) return status;
    report->matrix_bytes = product_plan.bytes() + preconditioner.bytes();
    report->peak_bytes = budget.peak();
    report->assembly_seconds = seconds_since(start);

    const std::vector<double> rhs = boundary_rhs(model);
    std::vector<double> b(rhs.size()), x(rhs.size(), 0.0);
    for (int32_t k = 0; k < n; ++k) {
        b[2 * k] = rhs[2 * tree.order[k]];
        b[2 * k + 1] = rhs[2 * tree.order[k] + 1];
    }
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
    status = gmres(
        static_cast<int64_t>(b.size()), product,
        [&](const double *in, double *out) { preconditioner.apply(in, out); }, b.data(), x.data(),
        gmres_settings, &gmres_report);
    if (end_point.point >= 0) return end_point_error(tree.order[end_point.point]);
    report->iterations = gmres_report.iterations;
    report->relative_residual = gmres_report.relative_residual;
    if (!status.ok()) return status;
    loads->assign(rhs.size(), 0.0);
    for (int32_t k = 0; k < n; ++k) {
        (*loads)[2 * tree.order[k]] = x[2 * k];
        (*loads)[2 * tree.order[k] + 1] = x[2 * k + 1];
    }
    status = check_true_residual(model, images, *loads, settings, report);
    report->solution_seconds = seconds_since(solution_start);
    return status;
}
