// element_joins.cpp: which elements start where an element ends, through a hash of their starts
#include "analysis/element_joins.h"

#include <algorithm>

namespace {
constexpr double kJoinTolerance = 1.0e-3;

bool finite_point(float x, float y) {
    return std::isfinite(x) && std::isfinite(y);
}
}  // namespace

bool ends_join(const ElementStore &elements, int32_t i, int32_t j) {
    const double gap = std::hypot(static_cast<double>(elements.start_x[j]) - elements.end_x[i],
                                  static_cast<double>(elements.start_y[j]) - elements.end_y[i]);
    return gap <= kJoinTolerance * std::fmin(elements.elem_len[i], elements.elem_len[j]);
}

StartIndex::StartIndex(const ElementStore &elements, int32_t count) : elements_(elements) {
    double largest = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        for (const float v :
             {elements.start_x[i], elements.start_y[i], elements.end_x[i], elements.end_y[i]}) {
            if (std::isfinite(v)) largest = std::max(largest, std::fabs(static_cast<double>(v)));
        }
    }
    least_size_ = std::ldexp(largest, -50);
    // Element j's start is joined within kJoinTolerance * L_j < 2^(level + 1): half a cell of
    // 2^(level + 2).
    std::vector<int32_t> level_of(count);
    for (int32_t j = 0; j < count; ++j) {
        level_of[j] = std::ilogb(kJoinTolerance * elements.elem_len[j]);
        levels_.push_back({level_of[j], 0.0});
    }
    std::sort(levels_.begin(), levels_.end(),
              [](const Level &a, const Level &b) { return a.level < b.level; });
    levels_.erase(std::unique(levels_.begin(), levels_.end(),
                              [](const Level &a, const Level &b) { return a.level == b.level; }),
                  levels_.end());
    for (Level &level : levels_)
        level.size = std::max(std::ldexp(1.0, level.level + 2), least_size_);
    for (int32_t j = 0; j < count; ++j) {
        if (!finite_point(elements.start_x[j], elements.start_y[j])) continue;  // joins nothing
        const Level &level =
            *std::lower_bound(levels_.begin(), levels_.end(), level_of[j],
                              [](const Level &l, int32_t wanted) { return l.level < wanted; });
        entries_.push_back({cell_of(level, elements.start_x[j], elements.start_y[j]), j});
    }
    // Stable: within a cell the elements stay in their order.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [](const Entry &a, const Entry &b) { return a.cell < b.cell; });
}

StartIndex::Cell StartIndex::cell_of(const Level &level, double x, double y) const {
    // |x| / size <= 2^50: the cell numbers are exact integers.
    return Cell{level.level, static_cast<int64_t>(std::floor(x / level.size)),
                static_cast<int64_t>(std::floor(y / level.size))};
}

std::pair<const StartIndex::Entry *, const StartIndex::Entry *> StartIndex::entries_of(
    const Cell &cell) const {
    const auto first = std::lower_bound(entries_.begin(), entries_.end(), cell,
                                        [](const Entry &e, const Cell &c) { return e.cell < c; });
    auto last = first;
    while (last != entries_.end() && last->cell == cell) ++last;
    return {entries_.data() + (first - entries_.begin()),
            entries_.data() + (last - entries_.begin())};
}
