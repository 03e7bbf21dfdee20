// block_source.h: the boundary system's matrix as the solvers ask for it, block by block
#pragma once

#include <cstdint>

// A mirror image of every element: it maps the point (x, y) to (x * x_sign, y * y_sign). The
// first image of a list is the element itself, {1, 1}.
struct ImageSign {
    double x_sign, y_sign;
};

// The matrix by blocks, in cluster order: rows 2i, 2i+1 belong to node i (its collocation
// point), columns 2j, 2j+1 to node j (its element's two loads, summed over the element's images).
class BlockSource {
  public:
    virtual ~BlockSource() = default;
    // Writes the (2 * (row_end - row_begin)) x (2 * (col_end - col_begin)) block of nodes
    // row_begin..row_end-1 by col_begin..col_end-1, column-major with leading dimension ld.
    // Called from many threads at once.
    virtual void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end,
                       double *out, int64_t ld) const = 0;
};
