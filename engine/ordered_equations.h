// ordered_equations.h: the boundary equations of a model with its elements in a cluster tree's
// order, block by block, for the iterative solvers
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/block_source.h"
#include "engine/boundary_model.h"
#include "engine/element_images.h"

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
