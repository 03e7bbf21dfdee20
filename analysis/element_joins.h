// element_joins.h: which elements start where an element ends
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "analysis/element_store.h"
#include "common/cell_table.h"

// True when element j starts where element i ends: closer than a thousandth of the shorter one's
// length. Arcs that meet are computed from different bearings (0 and 360 degrees) and differ by
// rounding only.
bool ends_join(const ElementStore &elements, int32_t i, int32_t j);

// The starts of elements 1..count filed under cells about one element long, so that the elements
// that join an end are found without a scan of all of them. Elements of very different lengths
// go to cells of different sizes, and every size is searched.
class StartIndex {
  public:
    // Elements whose length is not finite (which the model checks refuse) join nothing.
    StartIndex(const ElementStore &elements, int32_t count);

    // The lowest-numbered element j (index) with accept(j) that starts where element i ends;
    // -1 when there is none.
    template <class Accept>
    int32_t first_join(int32_t i, Accept accept) const;

  private:
    // Cells of side `size` for the elements whose join tolerance lies in [2^level, 2^(level+1)).
    struct Level {
        int32_t level;
        double size;
    };

    const ElementStore &elements_;
    std::vector<Level> levels_;
    CellTable starts_;
};

template <class Accept>
int32_t StartIndex::first_join(int32_t i, Accept accept) const {
    const float x = elements_.end_x[i], y = elements_.end_y[i];
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;  // an end beyond the reals joins nothing
    int32_t best = -1;
    for (const Level &level : levels_) {
        starts_.visit_cell(level.level, level.size, x, y, [&](int32_t j) {
            if (best >= 0 && j >= best) return false;
            if (!accept(j) || !ends_join(elements_, i, j)) return true;
            best = j;
            return false;
        });
    }
    return best;
}
