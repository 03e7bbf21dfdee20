// element_joins.cpp: which elements start where an element ends, through cells of their starts
#include "analysis/element_joins.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kJoinTolerance = 1.0e-3;
// The level of the cells of elements of length 0, below every other.
constexpr int32_t kZeroLevel = std::numeric_limits<int32_t>::min();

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
    // Cells never so narrow that a cell number overflows, and a reach a few units in the last
    // place of the largest coordinate above the tolerance, for the rounding of the gap.
    const double least_size = std::ldexp(largest, -40);
    const double rounding = std::ldexp(largest, -50);
    for (int32_t j = 0; j < count; ++j) {
        const float length = elements.elem_len[j];
        if (!finite_point(elements.start_x[j], elements.start_y[j])) continue;  // joins nothing
        if (!(length >= 0.0f) || !std::isfinite(length)) continue;  // refused by the checks
        // Element j's start joins an end within its tolerance, 2^level or a little more: in
        // cells of 2^(level + 10), about one element long, the ends that follow one another
        // along a boundary meet cells side by side. A length of 0 joins only an end exactly at
        // its start.
        const double tolerance = kJoinTolerance * length;
        const bool zero = tolerance == 0.0;
        const int32_t level = zero ? kZeroLevel : std::ilogb(tolerance);
        auto found = std::find_if(levels_.begin(), levels_.end(),
                                  [level](const Level &l) { return l.level == level; });
        if (found == levels_.end()) {
            double size = std::max(zero ? 0.0 : std::ldexp(1.0, level + 10), least_size);
            if (size == 0.0) size = 1.0;  // every coordinate is 0
            levels_.push_back({level, size});
            found = levels_.end() - 1;
        }
        starts_.add(level, found->size, elements.start_x[j], elements.start_y[j],
                    tolerance * (1.0 + 1e-9) + rounding, j);
    }
    starts_.finish();
}
