// block_jacobi.cpp: a preconditioner from the LU factors of the leaf clusters' diagonal blocks
#include "engine/block_jacobi.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>

#include "engine/blas_threads.h"
#include "engine/lapack_routines.h"
#include "engine/parallel_for.h"

namespace {
// Leaves a thread takes at a time when applying.
constexpr int64_t kLeavesPerTask = 8;
// Below this many nodes one thread applies it sooner than starting the others.
constexpr int32_t kNodesForThreads = 4096;

// The leaf's nodes by position and by their original numbers, which the caller knows them by.
std::string leaf_name(const ClusterTree &tree, int32_t begin, int32_t end) {
    // The range is half open, so begin 4 and end 7 give "nodes 4-6 (cluster order; originally 9,
    // 2, 7)" when tree.order holds 9, 2, 7 there.
    std::string name = "the diagonal block of nodes " + std::to_string(begin) + "-" +
                       std::to_string(end - 1) + " (cluster order; originally ";
    for (int32_t k = begin; k < end; ++k) {
        name += std::to_string(tree.order[k]) + (k + 1 < end ? ", " : ")");
    }
    return name;
}
}  // namespace

// Factors each leaf's diagonal block in place, two unknowns per node, and moves the result into
// out only when every leaf succeeded; on an error out keeps what it had.
Status BlockJacobi::build(const ClusterTree &tree, const BlockSource &source, int32_t threads,
                          MemoryBudget *budget, BlockJacobi *out) {
    BlockJacobi preconditioner;
    preconditioner.node_count_ = static_cast<int32_t>(tree.order.size());
    preconditioner.threads_ = threads;
    for (const Cluster &cluster : tree.clusters) {
        // A negative first_child marks a leaf; an empty one has no unknowns and would give LAPACK
        // a leading dimension of 0, which it rejects.
        if (cluster.first_child < 0 && cluster.end > cluster.begin) {
            preconditioner.leaves_.push_back(LeafFactor{cluster.begin, cluster.end, {}, {}});
        }
    }
    // Sorted by position, the leaf index follows cluster order, which the choice of the reported
    // failure below relies on.
    std::sort(preconditioner.leaves_.begin(), preconditioner.leaves_.end(),
              [](const LeafFactor &a, const LeafFactor &b) { return a.begin < b.begin; });
    uint64_t bytes = 0;
    for (const LeafFactor &leaf : preconditioner.leaves_) {
        // A leaf of 32 nodes has n = 64 and takes 64 x 64 x 8 + 64 x 4 = 33,024 bytes. The sum is
        // reserved before any factor is allocated.
        const uint64_t n = 2 * uint64_t(leaf.end - leaf.begin);
        bytes += n * n * sizeof(double) + n * sizeof(int);
    }
    if (budget != nullptr && !budget->reserve(bytes)) {
        return budget->refusal("the preconditioner", bytes);
    }

    const SingleThreadedBlas serial_blas;
    std::mutex failure_lock;
    int64_t failed_leaf = -1;
    std::string failure;
    parallel_for(static_cast<int64_t>(preconditioner.leaves_.size()), threads, [&](int64_t l) {
        LeafFactor &leaf = preconditioner.leaves_[l];
        const int n = 2 * (leaf.end - leaf.begin);
        leaf.lu.resize(int64_t(n) * n);
        leaf.pivots.resize(n);
        source.block(leaf.begin, leaf.end, leaf.begin, leaf.end, leaf.lu.data(), n);
        std::string problem;
        // Checked before factoring because dgetrf_ reports only a pivot that is exactly zero: a
        // NaN would pass through with info 0 and spoil every later solve.
        if (!std::all_of(leaf.lu.begin(), leaf.lu.end(),
                         [](double v) { return std::isfinite(v); })) {
            problem = leaf_name(tree, leaf.begin, leaf.end) + " has a value that is not finite";
        } else {
            int info = 0;
            dgetrf_(&n, &n, leaf.lu.data(), &n, leaf.pivots.data(), &info);
            if (info > 0) {
                problem = leaf_name(tree, leaf.begin, leaf.end) +
                          " is singular: its LU factor has a zero pivot at unknown " +
                          std::to_string(info) + " of " + std::to_string(n);
            }
        }
        if (!problem.empty()) {
            // The first leaf that fails, whichever thread finds it first.
            const std::lock_guard<std::mutex> hold(failure_lock);
            // The lowest index wins, so the message does not depend on how the threads were
            // scheduled.
            if (failed_leaf < 0 || l < failed_leaf) {
                failed_leaf = l;
                failure = problem;
            }
        }
    });
    if (failed_leaf >= 0) return Status::error(failure);
    *out = std::move(preconditioner);
    return Status();
}

// Solves each leaf's block on its own stretch of the vector, in cluster order with two values per
// node. The stretches don't overlap, so threads write to out without a lock. in and out may be the
// same array, but must not overlap partly.
void BlockJacobi::apply(const double *in, double *out) const {
    const auto leaves = static_cast<int64_t>(leaves_.size());
    // Rounded up: 17 leaves make 3 tasks, and the min below cuts the last one to leaf 16 alone.
    const int64_t task_count = (leaves + kLeavesPerTask - 1) / kLeavesPerTask;
    const int32_t threads = node_count_ < kNodesForThreads ? 1 : threads_;
    parallel_for(task_count, threads, [&](int64_t task) {
        const int64_t end = std::min(leaves, (task + 1) * kLeavesPerTask);
        for (int64_t l = task * kLeavesPerTask; l < end; ++l) {
            const LeafFactor &leaf = leaves_[l];
            const int n = 2 * (leaf.end - leaf.begin), one = 1;
            double *segment = out + 2 * int64_t(leaf.begin);
            if (in != out)
                std::copy(in + 2 * int64_t(leaf.begin), in + 2 * int64_t(leaf.end), segment);
            int info = 0;
            // The solution overwrites segment, hence the copy above. The last argument is the
            // length of "N", which Fortran passes for character arguments.
            dgetrs_("N", &n, &one, leaf.lu.data(), &n, leaf.pivots.data(), segment, &n, &info, 1);
        }
    });
}

uint64_t BlockJacobi::bytes() const {
    uint64_t total = 0;
    for (const LeafFactor &leaf : leaves_) {
        total += leaf.lu.size() * sizeof(double) + leaf.pivots.size() * sizeof(int);
    }
    return total;
}
