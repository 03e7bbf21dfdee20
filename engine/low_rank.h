// low_rank.h: one admissible block in low-rank form, by adaptive cross approximation
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/block_source.h"
#include "engine/memory_budget.h"

// A rows x cols block as u v^T: u is rows x rank, v is cols x rank, both column-major.
struct LowRankFactors {
    int32_t rows = 0, cols = 0, rank = 0;
    std::vector<double> u, v;
    // False when the tolerance was not reached by the rank at which the factors would take as
    // much memory as the dense block; u and v are then empty.
    bool compressed = false;
};

// The block of nodes row_begin..row_end-1 by col_begin..col_end-1 to relative accuracy
// `tolerance` in the Frobenius norm: cross approximation with partial pivoting, whose rows and
// columns the source gives two at a time (a node's), each stop tested on random rows and columns
// it did not use (both lines of a node, so both parts of the kernel) and the walk taken on from
// the largest error they show, then recompression by QR and SVD to the smallest rank that keeps
// the tolerance. Its workspace is counted in `budget` (null: none) while it works; the returned
// factors' bytes stay counted there. Fails when the source gives a value that is not finite, or
// when the budget refuses the workspace.
Status approximate_block(const BlockSource &source, int32_t row_begin, int32_t row_end,
                         int32_t col_begin, int32_t col_end, double tolerance, MemoryBudget *budget,
                         LowRankFactors *out);

// Reduces u v^T to the smallest rank whose dropped singular values have a Frobenius norm of at
// most `tolerance` times that of all of them.
void recompress(double tolerance, LowRankFactors *factors);
