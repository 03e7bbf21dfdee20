// ordered_equations.cpp: the boundary equations of a reordered model, block by block
#include "engine/ordered_equations.h"

#include <algorithm>

#include "engine/boundary_equations.h"

BoundaryModel reordered(const BoundaryModel &model, const std::vector<int32_t> &order) {
    BoundaryModel out;
    out.images = model.images;
    out.constants = model.constants;
    out.field = model.field;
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
