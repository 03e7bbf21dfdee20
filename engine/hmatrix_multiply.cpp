// hmatrix_multiply.cpp: the product of the compressed matrix with a vector, by leaf row ranges
#include <algorithm>
#include <vector>

#include "engine/dot.h"
#include "engine/hmatrix.h"
#include "engine/parallel_for.h"

namespace {
// Bytes of blocks worth a thread of their own in a product; below, starting it costs more.
constexpr uint64_t kBytesPerThread = 4 << 20;
// Blocks, then leaves, that a thread takes at a time.
constexpr int64_t kBlocksPerTask = 32;
constexpr int64_t kLeavesPerTask = 4;

int64_t tasks(int64_t items, int64_t per_task) {
    return (items + per_task - 1) / per_task;
}
}  // namespace

void HMatrix::plan_product(const ClusterTree &tree) {
    leaf_begin_.clear();
    for (const Cluster &cluster : tree.clusters) {
        if (cluster.first_child < 0) leaf_begin_.push_back(cluster.begin);
    }
    std::sort(leaf_begin_.begin(), leaf_begin_.end());
    const auto leaves = static_cast<int64_t>(leaf_begin_.size());
    leaf_begin_.push_back(node_count_);

    // Each block's row range is a cluster, so it covers whole leaves: list every block under each
    // of its leaves, in block order, which is then the order of every row's sum.
    const auto first_leaf = [&](const MatrixBlock &block) {
        return std::upper_bound(leaf_begin_.begin(), leaf_begin_.end(), block.row_begin) -
               leaf_begin_.begin() - 1;
    };
    leaf_block_start_.assign(leaves + 1, 0);
    for (const MatrixBlock &block : blocks_) {
        for (int64_t l = first_leaf(block); leaf_begin_[l] < block.row_end; ++l) {
            ++leaf_block_start_[l + 1];
        }
    }
    for (int64_t l = 0; l < leaves; ++l) leaf_block_start_[l + 1] += leaf_block_start_[l];
    leaf_blocks_.resize(leaf_block_start_[leaves]);
    std::vector<int64_t> filled(leaf_block_start_.begin(), leaf_block_start_.end() - 1);
    for (size_t b = 0; b < blocks_.size(); ++b) {
        for (int64_t l = first_leaf(blocks_[b]); leaf_begin_[l] < blocks_[b].row_end; ++l) {
            leaf_blocks_[filled[l]++] = static_cast<int32_t>(b);
        }
    }

    rank_offset_.assign(blocks_.size(), -1);
    rank_total_ = 0;
    for (size_t b = 0; b < blocks_.size(); ++b) {
        if (blocks_[b].rank < 0) continue;
        rank_offset_[b] = rank_total_;
        rank_total_ += blocks_[b].rank;
    }
}

void HMatrix::multiply(const double *x, double *y) const {
    const int32_t threads =
        solver_threads(threads_, static_cast<int64_t>(bytes_ / kBytesPerThread) + 1);
    // First V^T x of every low-rank block, each on its own.
    std::vector<double> projected(rank_total_);
    const auto blocks = static_cast<int64_t>(blocks_.size());
    parallel_for(tasks(blocks, kBlocksPerTask), threads, [&](int64_t task) {
        const int64_t end = std::min(blocks, (task + 1) * kBlocksPerTask);
        for (int64_t b = task * kBlocksPerTask; b < end; ++b) {
            const MatrixBlock &block = blocks_[b];
            if (block.rank < 0) continue;
            const int64_t cols = 2 * (block.col_end - block.col_begin);
            const double *xs = x + 2 * int64_t(block.col_begin);
            for (int32_t l = 0; l < block.rank; ++l) {
                projected[rank_offset_[b] + l] = dot(block.v.data() + l * cols, xs, cols);
            }
        }
    });
    // Then each leaf's rows of y, summed over its blocks in block order.
    const auto leaves = static_cast<int64_t>(leaf_begin_.size()) - 1;
    parallel_for(tasks(leaves, kLeavesPerTask), threads, [&](int64_t task) {
        const int64_t end = std::min(leaves, (task + 1) * kLeavesPerTask);
        for (int64_t l = task * kLeavesPerTask; l < end; ++l) {
            double *out = y + 2 * int64_t(leaf_begin_[l]);
            const int64_t length = 2 * int64_t(leaf_begin_[l + 1] - leaf_begin_[l]);
            std::fill(out, out + length, 0.0);
            for (int64_t k = leaf_block_start_[l]; k < leaf_block_start_[l + 1]; ++k) {
                const MatrixBlock &block = blocks_[leaf_blocks_[k]];
                const int64_t rows = 2 * (block.row_end - block.row_begin);
                const int64_t first = 2 * int64_t(leaf_begin_[l] - block.row_begin);
                if (block.rank < 0) {
                    const int64_t cols = 2 * (block.col_end - block.col_begin);
                    const double *xs = x + 2 * int64_t(block.col_begin);
                    for (int64_t c = 0; c < cols; ++c) {
                        const double *column = block.u.data() + c * rows + first;
                        const double xc = xs[c];
                        for (int64_t i = 0; i < length; ++i) out[i] += column[i] * xc;
                    }
                } else {
                    const double *t = projected.data() + rank_offset_[leaf_blocks_[k]];
                    for (int32_t r = 0; r < block.rank; ++r) {
                        const double *column = block.u.data() + r * rows + first;
                        for (int64_t i = 0; i < length; ++i) out[i] += column[i] * t[r];
                    }
                }
            }
        }
    });
}
