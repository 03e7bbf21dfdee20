// multipole_solve.cpp: GMRES over fast multipole products, with a block-Jacobi preconditioner
#include "engine/multipole_solve.h"

#include <chrono>
#include <cstdio>

#include "engine/block_jacobi.h"
#include "engine/boundary_equations.h"
#include "engine/cluster_tree.h"
#include "engine/fmm_evaluation.h"
#include "engine/gmres.h"
#include "engine/ordered_equations.h"

namespace {
// Elements per leaf of the preconditioner's tree, and images per leaf box of the products.
constexpr int32_t kLeafElements = 32;
// Krylov vectors before a restart: the preconditioned system converges in a few dozen.
constexpr int32_t kRestart = 60;

double seconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string gibibytes(uint64_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f GiB", static_cast<double>(bytes) / kGibibyte);
    return text;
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

uint64_t multipole_solve_bytes(int32_t element_count, int32_t image_count) {
    const uint64_t n = static_cast<uint64_t>(element_count);
    const uint64_t slots = n * static_cast<uint64_t>(image_count);
    // Per element: its copy in tree order (7 doubles), the points (64 bytes), the
    // preconditioner's (2 x 32)^2 block per leaf of 32 with pivots, the Krylov basis and the
    // solver's vectors; per image: the product's table, loads and forces (13 doubles) and about
    // two boxes per 32 images of series in both trees (2 x 2 x 42 complex values each).
    const uint64_t per_element = 7 * 8 + 64 + (64 * 64 * 8 + 64 * 4) / 32 + (kRestart + 8) * 2 * 8;
    const uint64_t per_slot = 13 * 8 + 2 * 2 * (2 * 42 * 16 + 64) / 32 + 4 * 8;
    return n * per_element + slots * per_slot + (uint64_t{64} << 20);
}

Status solve_multipole(const BoundaryModel &model, const SolverSettings &settings,
                       std::vector<double> *loads, SolverReport *report) {
    const int32_t n = model.element_count();
    const uint64_t needed = multipole_solve_bytes(n, static_cast<int32_t>(model.images.size()));
    if (needed > settings.memory_budget) {
        return Status::error("the multipole solve of " + std::to_string(n) + " elements needs " +
                             gibibytes(needed) + ", beyond the memory budget of " +
                             gibibytes(settings.memory_budget));
    }
    const auto start = std::chrono::steady_clock::now();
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
    Status status = BlockJacobi::build(tree, source, settings.threads, &preconditioner);
    if (source.end_point() >= 0) return end_point_error(tree.order[source.end_point()]);
    if (!status.ok()) return status;

    const std::vector<PointRequest<double>> points = midpoint_requests(sorted);
    FastEvaluationSettings fast;
    // The products a hundredth of the residual asked for, within what 64-bit sums reach.
    fast.tolerance = std::max(0.01 * settings.tolerance, 1.0e-14);
    fast.threads = settings.threads;
    FastEvaluation products;
    status =
        FastEvaluation::plan(sorted_images, sorted.constants, n, points.data(), fast, &products);
    if (!status.ok()) return status;
    report->matrix_bytes = products.bytes() + preconditioner.bytes();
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
        products.evaluate(shear.data(), normal.data(), sums.data());
        for (int32_t k = 0; k < n; ++k) {
            if (sums[k].finite == 0) end_point.mark(k);
            out[2 * k] = -sums[k].t;
            out[2 * k + 1] = -sums[k].b;
        }
    };
    const auto solution_start = std::chrono::steady_clock::now();
    GmresSettings gmres_settings;
    gmres_settings.tolerance = settings.tolerance;
    gmres_settings.restart = kRestart;
    GmresReport gmres_report;
    status = gmres(
        static_cast<int64_t>(b.size()), product,
        [&](const double *in, double *out) { preconditioner.apply(in, out); }, b.data(), x.data(),
        gmres_settings, &gmres_report);
    if (end_point.point >= 0) return end_point_error(tree.order[end_point.point]);
    report->iterations = gmres_report.iterations;
    report->relative_residual = gmres_report.relative_residual;
    report->solution_seconds = seconds_since(solution_start);
    if (!status.ok()) return status;
    loads->assign(rhs.size(), 0.0);
    for (int32_t k = 0; k < n; ++k) {
        (*loads)[2 * tree.order[k]] = x[2 * k];
        (*loads)[2 * tree.order[k] + 1] = x[2 * k + 1];
    }
    return Status();
}
