// block_jacobi.h: a preconditioner from the LU factors of the leaf clusters' diagonal blocks
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/block_source.h"
#include "engine/cluster_tree.h"
#include "engine/memory_budget.h"

class BlockJacobi {
  public:
    // Factors the diagonal block of every leaf of `tree` (LAPACK dgetrf), in parallel on
    // `threads` threads (0: all cores), their bytes counted in `budget` (null: no limit) before
    // any is allocated. Fails when the budget refuses them, or when a block is singular or not
    // finite, naming its nodes.
    static Status build(const ClusterTree &tree, const BlockSource &source, int32_t threads,
                        MemoryBudget *budget, BlockJacobi *out);

    int32_t node_count() const { return node_count_; }
    // out = M^-1 in, 2 * node_count() scalars each in cluster order (LAPACK dgetrs per leaf);
    // in and out may be the same array.
    void apply(const double *in, double *out) const;
    // Memory held by the leaves' factors and pivots.
    uint64_t bytes() const;

  private:
    struct LeafFactor {
        int32_t begin, end;
        std::vector<double> lu;
        std::vector<int> pivots;
    };
    int32_t node_count_ = 0;
    int32_t threads_ = 0;
    std::vector<LeafFactor> leaves_;
};
