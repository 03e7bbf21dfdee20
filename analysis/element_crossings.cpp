// element_crossings.cpp: elements that cross or overlap, found through cells about as large as
// each element
#include "analysis/element_crossings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "common/cell_table.h"

namespace {
// Of the shorter element's length: the tolerance of the joins of loops.
constexpr double kTolerance = 1.0e-3;

struct Point {
    double x, y;
};

Point start_of(const ElementStore &e, int32_t i) {
    return {e.start_x[i], e.start_y[i]};
}
Point end_of(const ElementStore &e, int32_t i) {
    return {e.end_x[i], e.end_y[i]};
}

double distance(Point p, Point q) {
    return std::hypot(p.x - q.x, p.y - q.y);
}

// Distance of p from the line through a and b, signed: positive to the left of a -> b.
double side(Point a, Point b, Point p) {
    return ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x)) / distance(a, b);
}

double distance_to_element(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0,
                                1.0);  // t: where the foot of p lies along a -> b
    return distance(p, {a.x + t * dx, a.y + t * dy});
}

// An end p of one element touches element a -> b away from its ends.
bool touches_inside(Point p, Point a, Point b, double tolerance) {
    return distance_to_element(p, a, b) <= tolerance && distance(p, a) > tolerance &&
           distance(p, b) > tolerance;
}

bool elements_meet(const ElementStore &e, int32_t i, int32_t j) {
    const double tolerance = kTolerance * std::fmin(e.elem_len[i], e.elem_len[j]);
    const Point a = start_of(e, i), b = end_of(e, i), c = start_of(e, j), d = end_of(e, j);
    // Each crosses the other's line with both its ends clear of it: a crossing inside both.
    const double sa = side(c, d, a), sb = side(c, d, b), sc = side(a, b, c), sd = side(a, b, d);
    if (sa * sb < 0.0 && sc * sd < 0.0 &&
        std::fmin(std::fmin(std::fabs(sa), std::fabs(sb)),
                  std::fmin(std::fabs(sc), std::fabs(sd))) > tolerance) {
        return true;
    }
    // Else they meet only near an end: one ending on the other, or the two along one line.
    if (touches_inside(a, c, d, tolerance) || touches_inside(b, c, d, tolerance) ||
        touches_inside(c, a, b, tolerance) || touches_inside(d, a, b, tolerance)) {
        return true;
    }
    // Both ends shared: the same element twice, either way round.
    return (distance(a, c) <= tolerance && distance(b, d) <= tolerance) ||
           (distance(a, d) <= tolerance && distance(b, c) <= tolerance);
}

void warn(const ElementStore &e, int32_t i, int32_t j) {
    std::fprintf(stderr,
                 "Warning: element %d (segment %d) and element %d (segment %d) cross or overlap; "
                 "elements may meet only at their ends\n",
                 i + 1, e.element_segment[i], j + 1, e.element_segment[j]);
    std::fflush(stderr);
}

bool finite_element(const ElementStore &e, int32_t i) {
    return std::isfinite(e.start_x[i]) && std::isfinite(e.start_y[i]) &&
           std::isfinite(e.end_x[i]) && std::isfinite(e.end_y[i]) && e.elem_len[i] > 0.0f &&
           std::isfinite(e.elem_len[i]);
}
}  // namespace

void warn_element_crossings(const ElementStore &e, int32_t count) {
    double largest = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        if (!finite_element(e, i)) continue;
        for (const float v : {e.start_x[i], e.start_y[i], e.end_x[i], e.end_y[i]}) {
            largest = std::max(largest, std::fabs(static_cast<double>(v)));
        }
    }
    // Cells never so narrow that a cell number overflows; a reach a little above the box's.
    const double least_size = std::ldexp(largest, -40);
    const double rounding = std::ldexp(largest, -50);
    // Element i goes, by its midpoint, into the cells of side 2^level[i], no smaller than the
    // box about it widened by its tolerance: the box touches at most two cells along each axis.
    std::vector<int32_t> level(count, 0);
    std::vector<int32_t> levels;
    std::vector<double> half_side(count, 0.0);
    const auto size_of = [least_size](int32_t l) {
        return std::max(std::ldexp(1.0, l), least_size);
    };
    CellTable cells;
    for (int32_t i = 0; i < count; ++i) {
        if (!finite_element(e, i)) continue;
        const double tolerance = kTolerance * e.elem_len[i];
        const double side = std::fmax(std::fabs(static_cast<double>(e.end_x[i]) - e.start_x[i]),
                                      std::fabs(static_cast<double>(e.end_y[i]) - e.start_y[i])) +
                            2.0 * tolerance;
        level[i] = std::ilogb(side) + 1;
        half_side[i] = 0.5 * side + rounding;
        levels.push_back(level[i]);
        cells.add(level[i], size_of(level[i]),
                  0.5 * (static_cast<double>(e.start_x[i]) + e.end_x[i]),
                  0.5 * (static_cast<double>(e.start_y[i]) + e.end_y[i]), half_side[i], i);
    }
    cells.finish();
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());

    // Element i looks in the cells its box touches at its own level and every coarser one; a
    // pair of two levels is tested from the finer element, a pair of one level from the lower
    // number.
    std::vector<int32_t> seen_by(count, -1);
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (int32_t i = 0; i < count; ++i) {
        if (!finite_element(e, i)) continue;
        const double mx = 0.5 * (static_cast<double>(e.start_x[i]) + e.end_x[i]);
        const double my = 0.5 * (static_cast<double>(e.start_y[i]) + e.end_y[i]);
        const double h = half_side[i];
        const Point corners[] = {
            {mx - h, my - h}, {mx - h, my + h}, {mx + h, my - h}, {mx + h, my + h}};
        for (auto l = std::lower_bound(levels.begin(), levels.end(), level[i]); l != levels.end();
             ++l) {
            for (const Point &corner : corners) {
                cells.visit_cell(*l, size_of(*l), corner.x, corner.y, [&](int32_t j) {
                    if (seen_by[j] == i || j == i) return true;
                    seen_by[j] = i;
                    if (level[j] == level[i] && j < i) return true;
                    if (elements_meet(e, i, j)) pairs.emplace_back(std::min(i, j), std::max(i, j));
                    return true;
                });
            }
        }
    }
    // In the order of the elements, whatever the order the cells gave them in.
    std::sort(pairs.begin(), pairs.end());
    for (const auto &[i, j] : pairs) warn(e, i, j);
}
