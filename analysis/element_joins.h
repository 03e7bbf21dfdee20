// element_joins.h: which elements start where an element ends
#pragma once

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/element_store.h"

// True when element j starts where element i ends: closer than a thousandth of the shorter one's
// length. Arcs that meet are computed from different bearings (0 and 360 degrees) and differ by
// rounding only.
bool ends_join(const ElementStore &elements, int32_t i, int32_t j);

// The starts of elements 1..count in a hash of snapped coordinates, so that the elements that
// join an end are found without a scan of all of them. Each start is snapped to cells a few
// times its own join tolerance wide; elements of very different lengths go to different cell
// sizes, and every size is searched.
class StartIndex {
  public:
    // The elements' lengths are positive and finite, as the model checks leave them.
    StartIndex(const ElementStore &elements, int32_t count);

    // The lowest-numbered element j (index) with accept(j) that starts where element i ends;
    // -1 when there is none.
    template <class Accept>
    int32_t first_join(int32_t i, Accept accept) const;

  private:
    struct Cell {
        int32_t level;
        int64_t x, y;
        bool operator<(const Cell &o) const {
            return level != o.level ? level < o.level : x != o.x ? x < o.x : y < o.y;
        }
        bool operator==(const Cell &o) const { return level == o.level && x == o.x && y == o.y; }
    };
    struct Entry {
        Cell cell;
        int32_t element;
    };
    // One cell size in use: cells of `size` length units, named `level`.
    struct Level {
        int32_t level;
        double size;
    };
    Cell cell_of(const Level &level, double x, double y) const;
    // The entries of `cell`, in element order.
    std::pair<const Entry *, const Entry *> entries_of(const Cell &cell) const;

    const ElementStore &elements_;
    // Cells are never narrower than this, so that snapped coordinates fit 64-bit integers.
    double least_size_ = 0.0;
    std::vector<Level> levels_;
    // Sorted by cell, then element.
    std::vector<Entry> entries_;
};

template <class Accept>
int32_t StartIndex::first_join(int32_t i, Accept accept) const {
    const float x = elements_.end_x[i], y = elements_.end_y[i];
    if (!std::isfinite(x) || !std::isfinite(y)) return -1;  // an end beyond the reals joins nothing
    int32_t best = -1;
    for (const Level &level : levels_) {
        // A start that joins lies within half a cell of the end: in its cell or a neighbour.
        const Cell centre = cell_of(level, x, y);
        for (int64_t dx = -1; dx <= 1; ++dx) {
            for (int64_t dy = -1; dy <= 1; ++dy) {
                const auto [begin, end] = entries_of({level.level, centre.x + dx, centre.y + dy});
                for (const Entry *e = begin; e != end; ++e) {
                    if (best >= 0 && e->element >= best) break;
                    if (accept(e->element) && ends_join(elements_, i, e->element)) {
                        best = e->element;
                    }
                }
            }
        }
    }
    return best;
}
