// ordered_equations.cpp: the boundary equations of a reordered model, block by block
#include "engine/ordered_equations.h"

#include <algorithm>
#include <string>

#include "engine/boundary_equations.h"

BoundaryModel reordered(const BoundaryModel &model, const std::vector<int32_t> &order) {
    BoundaryModel out;
    out.images = model.images;
    out.constants = model.constants;
    out.field = model.field;
    out.ground = model.ground;
    for (int32_t j : order) {
        out.start_x.push_back(model.start_x[j]);
        out.start_y.push_back(model.start_y[j]);
        out.end_x.push_back(model.end_x[j]);
        out.end_y.push_back(model.end_y[j]);
        out.norm_x.push_back(model.norm_x[j]);
        out.norm_y.push_back(model.norm_y[j]);
        out.length.push_back(model.length[j]);
    }
    return out;
}

void EquationSource::block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end,
                           double *out, int64_t ld) const {
    const int32_t hit =
        equation_block(model_, images_, row_begin, row_end, col_begin, col_end, out, ld);
    if (hit < 0) return;
    end_point_.mark(hit);
    for (int64_t c = 0; c < 2 * static_cast<int64_t>(col_end - col_begin); ++c) {
        std::fill(out + c * ld, out + c * ld + 2 * (row_end - row_begin), 0.0);
    }
}

Status build_ordered_system(const BoundaryModel &model, int32_t leaf_elements, int32_t threads,
                            const GmresSettings &gmres, MemoryBudget *budget, OrderedSystem *out) {
    const int32_t n = model.element_count();
    const uint64_t gmres_bytes = gmres_workspace_bytes(2 * int64_t(n), gmres);
    if (!budget->reserve(gmres_bytes)) {
        return budget_refusal(n, budget->refusal("GMRES's workspace", gmres_bytes));
    }
    std::vector<NodeBox> boxes(n);
    for (int32_t j = 0; j < n; ++j) {
        boxes[j] = {
            std::min(model.start_x[j], model.end_x[j]), std::max(model.start_x[j], model.end_x[j]),
            std::min(model.start_y[j], model.end_y[j]), std::max(model.start_y[j], model.end_y[j])};
    }
    out->tree = make_cluster_tree(boxes, leaf_elements);
    out->sorted = reordered(model, out->tree.order);
    out->images = make_image_table(out->sorted);
    out->source = std::make_unique<EquationSource>(out->sorted, out->images);
    const Status status =
        BlockJacobi::build(out->tree, *out->source, threads, budget, &out->preconditioner);
    if (out->source->end_point() >= 0) {
        return end_point_error(out->tree.order[out->source->end_point()]);
    }
    if (!status.ok() && budget->refused()) return budget_refusal(n, status);
    return status;
}

Status budget_refusal(int32_t elements, const Status &refusal) {
    return Status::error("the solve of " + std::to_string(elements) +
                         " elements: " + refusal.message());
}

Status solve_ordered(const BoundaryModel &model, const OrderedSystem &system,
                     const LinearMap &product, const GmresSettings &settings,
                     std::vector<double> *loads, GmresReport *report) {
    const std::vector<int32_t> &order = system.tree.order;
    const std::vector<double> rhs = boundary_rhs(model);
    std::vector<double> b(rhs.size()), x(rhs.size(), 0.0);
    for (size_t k = 0; k < order.size(); ++k) {
        b[2 * k] = rhs[2 * order[k]];
        b[2 * k + 1] = rhs[2 * order[k] + 1];
    }
    const Status status = gmres(
        static_cast<int64_t>(b.size()), product,
        [&](const double *in, double *out) { system.preconditioner.apply(in, out); }, b.data(),
        x.data(), settings, report);
    if (!status.ok()) return status;
    loads->assign(rhs.size(), 0.0);
    for (size_t k = 0; k < order.size(); ++k) {
        (*loads)[2 * order[k]] = x[2 * k];
        (*loads)[2 * order[k] + 1] = x[2 * k + 1];
    }
    return Status();
}
