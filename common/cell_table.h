// cell_table.h: points filed under the square cells their neighbourhood touches, so that the
// points near a query point are found in one cell instead of by a scan of all of them
//
// A point goes into every cell that the square of half-side `reach` about it touches; a query
// point then finds, in its own cell, every point within `reach` of it along both axes, and some
// further ones, which the caller tests by its own rule. Cells of several sizes, told apart by a
// level number, may share one table. The cell numbers are rounded the same way for points and
// queries, so a reach a few units in the last place above the rule's distance finds every point
// the rule accepts.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

class CellTable {
  public:
    // Files `item` for the point (x, y) in the cells of side `size` at `level`. The coordinates,
    // the reach and the size are finite, (|x| + reach) / size and (|y| + reach) / size at most
    // 2^50, and items come in increasing order.
    void add(int32_t level, double size, double x, double y, double reach, int32_t item);
    // Builds the table from the points added; none may be added after.
    void finish();

    // Calls visit(item) for the items filed in the cell of side `size` at `level` that holds
    // (x, y), a finite point, in increasing order, until it returns false.
    template <class Visit>
    void visit_cell(int32_t level, double size, double x, double y, Visit visit) const;

  private:
    struct Cell {
        int32_t level;
        int64_t x, y;
        bool operator==(const Cell &o) const { return level == o.level && x == o.x && y == o.y; }
    };
    struct Entry {
        Cell cell;
        int32_t item;
    };
    static int64_t cell_number(double v, double size) {
        return static_cast<int64_t>(std::floor(v / size));
    }
    size_t bucket_of(const Cell &cell) const;

    std::vector<Entry> added_;
    // The entries grouped by bucket, each bucket's in the order added; bucket b holds
    // entries_[bucket_start_[b] .. bucket_start_[b + 1]).
    std::vector<Entry> entries_;
    std::vector<uint32_t> bucket_start_;
    size_t mask_ = 0;
};

template <class Visit>
void CellTable::visit_cell(int32_t level, double size, double x, double y, Visit visit) const {
    if (bucket_start_.empty()) return;
    const Cell cell{level, cell_number(x, size), cell_number(y, size)};
    const size_t bucket = bucket_of(cell);
    for (uint32_t k = bucket_start_[bucket]; k < bucket_start_[bucket + 1]; ++k) {
        if (entries_[k].cell == cell && !visit(entries_[k].item)) return;
    }
}
