// hmatrix.cpp: the build of the compressed matrix: checks, the partition, the blocks in parallel
#include "engine/hmatrix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>
#include <string>

#include "engine/blas_threads.h"
#include "engine/block_tree.h"
#include "engine/low_rank.h"
#include "engine/parallel_for.h"

namespace {
Status check_inputs(const ClusterTree &tree, const std::vector<ImageSign> &images,
                    const HMatrixSettings &settings) {
    if (tree.order.empty() || tree.clusters.empty()) {
        return Status::error("the cluster tree holds no nodes");
    }
    if (images.empty() || images[0].x_sign != 1.0 || images[0].y_sign != 1.0) {
        return Status::error("the first image must be the element itself, signs (1, 1)");
    }
    for (const ImageSign &image : images) {
        if (std::fabs(image.x_sign) != 1.0 || std::fabs(image.y_sign) != 1.0) {
            return Status::error("an image's signs must be 1 or -1");
        }
    }
    if (!(settings.tolerance > 0.0 && settings.tolerance < 1.0)) {
        return Status::error("the compression tolerance must lie between 0 and 1");
    }
    if (!(settings.eta > 0.0 && std::isfinite(settings.eta))) {
        return Status::error("the admissibility parameter eta must be positive");
    }
    return Status();
}

uint64_t stored_bytes(const MatrixBlock &block) {
    return sizeof(MatrixBlock) + sizeof(double) * (block.u.size() + block.v.size());
}

// The work of a block, to take the largest first and leave the small ones to even out the end.
double estimated_work(const MatrixBlock &block, bool far_field) {
    const double rows = 2.0 * (block.row_end - block.row_begin);
    const double cols = 2.0 * (block.col_end - block.col_begin);
    return far_field ? 20.0 * (rows + cols) : rows * cols;
}

// The block as the source gives it; `counted` when its bytes are in the budget already.
Status fill_dense(const BlockSource &source, MemoryBudget *budget, bool counted,
                  MatrixBlock *block) {
    const int64_t rows = 2 * (block->row_end - block->row_begin);
    const uint64_t bytes = sizeof(double) * rows * 2 * (block->col_end - block->col_begin);
    if (!counted && budget != nullptr && !budget->reserve(bytes)) {
        return budget->refusal("the dense form of a block that did not compress", bytes);
    }
    block->rank = -1;
    block->u.assign(rows * 2 * (block->col_end - block->col_begin), 0.0);
    block->v.clear();
    source.block(block->row_begin, block->row_end, block->col_begin, block->col_end,
                 block->u.data(), rows);
    for (size_t k = 0; k < block->u.size(); ++k) {
        if (!std::isfinite(block->u[k])) {
            return Status::error(
                "the matrix has a value that is not finite in the rows of node " +
                std::to_string(block->row_begin + (k % rows) / 2) + " and the columns of node " +
                std::to_string(block->col_begin + (k / rows) / 2) + " (cluster order)");
        }
    }
    return Status();
}

// Fills one planned block. A far-field block that does not compress is stored dense, as a
// near-field block is: cross approximation gives up only where the factors would outgrow it.
Status fill_block(const BlockSource &source, const PlannedBlock &plan, double tolerance,
                  MemoryBudget *budget, MatrixBlock *block) {
    if (!plan.far_field) return fill_dense(source, budget, true, block);
    LowRankFactors factors;
    const Status status =
        approximate_block(source, block->row_begin, block->row_end, block->col_begin,
                          block->col_end, tolerance, budget, &factors);
    if (!status.ok()) return status;
    if (!factors.compressed) return fill_dense(source, budget, false, block);
    block->rank = factors.rank;
    block->u = std::move(factors.u);
    block->v = std::move(factors.v);
    return Status();
}
}  // namespace

Status HMatrix::build(const ClusterTree &tree, const std::vector<ImageSign> &images,
                      const BlockSource &source, const HMatrixSettings &settings, HMatrix *out) {
    Status status = check_inputs(tree, images, settings);
    if (!status.ok()) return status;
    const std::vector<PlannedBlock> plan = plan_blocks(tree, images, settings.eta);

    HMatrix matrix;
    matrix.node_count_ = static_cast<int32_t>(tree.order.size());
    matrix.threads_ = settings.threads;
    matrix.blocks_.resize(plan.size());
    uint64_t near_bytes = 0;  // known before any block is built
    for (size_t b = 0; b < plan.size(); ++b) {
        const Cluster &rows = tree.clusters[plan[b].row_cluster];
        const Cluster &cols = tree.clusters[plan[b].col_cluster];
        matrix.blocks_[b] = MatrixBlock{rows.begin, rows.end, cols.begin, cols.end, -1, {}, {}};
        near_bytes += sizeof(MatrixBlock);
        if (!plan[b].far_field) {
            near_bytes += sizeof(double) * 4 * uint64_t(rows.end - rows.begin) *
                          uint64_t(cols.end - cols.begin);
        }
    }
    MemoryBudget *budget = settings.budget;
    if (budget != nullptr && !budget->reserve(near_bytes)) {
        return budget->refusal("the near-field blocks", near_bytes);
    }

    std::vector<int64_t> work_order(plan.size());
    std::iota(work_order.begin(), work_order.end(), 0);
    std::stable_sort(work_order.begin(), work_order.end(), [&](int64_t a, int64_t b) {
        return estimated_work(matrix.blocks_[a], plan[a].far_field) >
               estimated_work(matrix.blocks_[b], plan[b].far_field);
    });
    std::atomic<bool> failed{false};
    std::mutex failure_lock;
    const auto fail = [&](const Status &failure) {
        const std::lock_guard<std::mutex> hold(failure_lock);
        if (!failed.exchange(true)) status = failure;
    };
    const SingleThreadedBlas serial_blas;
    parallel_for(static_cast<int64_t>(plan.size()), settings.threads, [&](int64_t k) {
        if (failed.load()) return;
        const int64_t b = work_order[k];
        MatrixBlock &block = matrix.blocks_[b];
        const Status filled = fill_block(source, plan[b], settings.tolerance, budget, &block);
        if (!filled.ok()) fail(filled);
    });
    if (!status.ok()) return status;

    matrix.bytes_ = 0;
    for (const MatrixBlock &block : matrix.blocks_) matrix.bytes_ += stored_bytes(block);
    matrix.plan_product(tree);
    *out = std::move(matrix);
    return Status();
}

HMatrixStats HMatrix::stats() const {
    HMatrixStats stats;
    int64_t rank_sum = 0;
    for (const MatrixBlock &block : blocks_) {
        if (block.rank < 0) {
            ++stats.dense_blocks;
        } else {
            ++stats.low_rank_blocks;
            rank_sum += block.rank;
            stats.largest_rank = std::max(stats.largest_rank, block.rank);
        }
    }
    if (stats.low_rank_blocks > 0) {
        stats.mean_rank = static_cast<double>(rank_sum) / stats.low_rank_blocks;
    }
    stats.bytes = bytes_;
    const double dense = sizeof(double) * 4.0 * double(node_count_) * double(node_count_);
    stats.compression = dense > 0.0 ? bytes_ / dense : 0.0;
    return stats;
}
