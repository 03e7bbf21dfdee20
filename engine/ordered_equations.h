// ordered_equations.h: the boundary equations of a model with its elements in a cluster tree's
// order, block by block, for the iterative solvers
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/status.h"
#include "engine/block_jacobi.h"
#include "engine/block_source.h"
#include "engine/boundary_model.h"
#include "engine/cluster_tree.h"
#include "engine/element_images.h"
#include "engine/gmres.h"
#include "engine/memory_budget.h"

// The first midpoint found on an element's end, across threads: the smallest index wins, so
// the message does not depend on the threads.
struct EndPointMark {
    std::atomic<int32_t> point{-1};
    void mark(int32_t i) {
        int32_t seen = point.load();
        while ((seen < 0 || i < seen) && !point.compare_exchange_weak(seen, i)) {
        }
    }
};

// The model with its elements in the order `order` (order[k]: the element placed at k).
BoundaryModel reordered(const BoundaryModel &model, const std::vector<int32_t> &order);

// The equations of a reordered model as the solvers ask for them; a block whose rows meet an
// element's end is zero, and end_point() names the first such row.
class EquationSource : public BlockSource {
  public:
    EquationSource(const BoundaryModel &model, const ImageTable &images)
        : model_(model), images_(images) {}
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override;
    int32_t end_point() const { return end_point_.point; }

  private:
    const BoundaryModel &model_;
    const ImageTable &images_;
    mutable EndPointMark end_point_;
};

// What both iterative solves start from: the elements in the order of a cluster tree of leaves
// of `leaf_elements`, their equations, and the block-Jacobi preconditioner of the leaves'
// diagonal blocks, taken within the budget after the workspace of GMRES with `gmres`: what is
// known before anything is built is taken first, so that a solve that cannot fit is refused
// before it allocates.
struct OrderedSystem {
    ClusterTree tree;
    BoundaryModel sorted;
    ImageTable images;
    std::unique_ptr<EquationSource> source;
    BlockJacobi preconditioner;
};

// Fails, with the element's number in the model, where a midpoint lies on an element's end, and
// as the preconditioner's build does (budget.refused() then tells a refusal of the budget).
Status build_ordered_system(const BoundaryModel &model, int32_t leaf_elements, int32_t threads,
                            const GmresSettings &gmres, MemoryBudget *budget, OrderedSystem *out);

// A refusal of the budget, with the model's size.
Status budget_refusal(int32_t elements, const Status &refusal);

// Solves the model's equations by GMRES, the products `product` taken in the system's order and
// preconditioned by its block Jacobi; `loads` gets the 2N loads in the model's order.
Status solve_ordered(const BoundaryModel &model, const OrderedSystem &system,
                     const LinearMap &product, const GmresSettings &settings,
                     std::vector<double> *loads, GmresReport *report);
