// hmatrix.h: the boundary matrix by blocks: dense near field, low-rank far field
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/block_source.h"
#include "engine/cluster_tree.h"
#include "engine/memory_budget.h"

struct HMatrixSettings {
    // Relative accuracy, in the Frobenius norm, of each compressed block (cross approximation's
    // stop, and recompression).
    double tolerance = 1e-10;
    // Far field when min(diam(rows), diam(cols)) <= eta * distance to every image of the columns.
    double eta = 2.0;
    // Threads of the build and of each product (0: all cores).
    int32_t threads = 0;
    // The solve's budget, which the blocks and the build's workspace are counted in as they are
    // made (null: no limit); the blocks stay counted there.
    MemoryBudget *budget = nullptr;
};

// One stored block: nodes row_begin..row_end-1 by col_begin..col_end-1 in cluster order.
struct MatrixBlock {
    int32_t row_begin, row_end, col_begin, col_end;
    // -1: dense, u the whole (2m x 2n) block; else the block is u v^T with u (2m x rank) and
    // v (2n x rank), all column-major.
    int32_t rank;
    std::vector<double> u, v;
};

struct HMatrixStats {
    int64_t dense_blocks = 0, low_rank_blocks = 0;
    int32_t largest_rank = 0;
    // Mean rank of the low-rank blocks.
    double mean_rank = 0.0;
    // Bytes held by the blocks, and their ratio to the dense matrix's 8 (2N)^2 bytes.
    uint64_t bytes = 0;
    double compression = 0.0;
};

class HMatrix {
  public:
    // Builds the blocks of `tree`'s partition (engine/block_tree.h) in parallel: dense near-field
    // blocks as the source gives them, far-field blocks by cross approximation and
    // recompression. A far-field block that does not reach the tolerance before its factors
    // would outgrow its dense form is stored dense. Fails, with its message, when the near field
    // alone, or any block or workspace as it comes, would pass the memory budget, or when the
    // source gives a value that is not finite. `images` lists the elements' images, images[0] being
    // {1, 1}; `tree` must be the one whose order the source's nodes follow.
    static Status build(const ClusterTree &tree, const std::vector<ImageSign> &images,
                        const BlockSource &source, const HMatrixSettings &settings, HMatrix *out);

    int32_t node_count() const { return node_count_; }
    // y = A x, 2 * node_count() scalars each, in cluster order; x and y must not overlap.
    // Every row's sum runs over the blocks in one fixed order, so y does not depend on the
    // thread count.
    void multiply(const double *x, double *y) const;
    // Memory held by the blocks.
    uint64_t bytes() const { return bytes_; }
    HMatrixStats stats() const;
    const std::vector<MatrixBlock> &blocks() const { return blocks_; }

  private:
    int32_t node_count_ = 0;
    int32_t threads_ = 0;
    uint64_t bytes_ = 0;
    std::vector<MatrixBlock> blocks_;
    // The product's plan: the leaf clusters' node ranges in order (leaf_begin has one more entry,
    // the end), and for leaf l the blocks over its rows, leaf_blocks[leaf_block_start[l]] on.
    std::vector<int32_t> leaf_begin_;
    std::vector<int64_t> leaf_block_start_;
    std::vector<int32_t> leaf_blocks_;
    // Where each low-rank block's V^T x sits in the product's scratch (-1 for a dense block).
    std::vector<int64_t> rank_offset_;
    int64_t rank_total_ = 0;
    void plan_product(const ClusterTree &tree);
};
