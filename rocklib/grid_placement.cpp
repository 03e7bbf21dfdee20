// grid_placement.cpp: which points of a whole grid lie in an opening and which near the boundary
#include "rocklib/grid_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "rocklib/segment_rules.h"

namespace {
// The column x or the row y values of the grid in increasing order, with the column or row of
// each; NaN values, which neither rule ever counts, are left out.
struct SortedAxis {
    std::vector<double> value;
    std::vector<int32_t> index;

    SortedAxis(int32_t count, const std::vector<double> &values, size_t stride) {
        for (int32_t k = 0; k < count; ++k) {
            if (!std::isnan(values[k * stride])) index.push_back(k);
        }
        std::stable_sort(index.begin(), index.end(), [&](int32_t a, int32_t b) {
            return values[a * stride] < values[b * stride];
        });
        for (const int32_t k : index) value.push_back(values[k * stride]);
    }
    // Position of the first value >= v, and of the first value > v.
    size_t at_least(double v) const {
        return std::lower_bound(value.begin(), value.end(), v) - value.begin();
    }
    size_t above(double v) const {
        return std::upper_bound(value.begin(), value.end(), v) - value.begin();
    }
};

bool finite_segment(const BoundarySegment &s) {
    return std::isfinite(s.x1) && std::isfinite(s.y1) && std::isfinite(s.x2) &&
           std::isfinite(s.y2) && std::isfinite(s.length);
}

// The points that are tested at all: within the reach of the boundary.
std::vector<uint8_t> points_in_reach(const MapGrid &grid, const MapWindow &reach) {
    std::vector<uint8_t> in(grid.x.size());
    for (size_t k = 0; k < in.size(); ++k) {
        in[k] = !(grid.x[k] < reach.x_min || grid.x[k] > reach.x_max || grid.y[k] < reach.y_min ||
                  grid.y[k] > reach.y_max);
    }
    return in;
}

// The winding number of every point from the rows' crossings: along a row (y fixed) a crossing
// segment's `side` is monotonic in x, so it counts for a run of the row's points from its
// smallest x on, found by bisection.
void place_openings(MapGrid &grid, const std::vector<uint8_t> &in_reach,
                    const std::vector<BoundarySegment> &segments, const SortedAxis &xs,
                    const SortedAxis &ys) {
    const size_t width = xs.value.size() + 1;
    std::vector<int32_t> steps(static_cast<size_t>(grid.rows) * width, 0);
    std::vector<const BoundarySegment *> odd;  // with an end beyond the reals: met point by point
    for (const BoundarySegment &s : segments) {
        if (!finite_segment(s)) {
            odd.push_back(&s);
            continue;
        }
        const int32_t sign = s.y1 < s.y2 ? 1 : -1;
        for (size_t p = ys.at_least(std::min(s.y1, s.y2)); p < ys.at_least(std::max(s.y1, s.y2));
             ++p) {
            const double y = ys.value[p];
            const auto counted =
                std::partition_point(xs.value.begin(), xs.value.end(),
                                     [&s, y](double x) { return winding_step(s, x, y) != 0; });
            int32_t *row_steps = &steps[static_cast<size_t>(ys.index[p]) * width];
            row_steps[0] += sign;
            row_steps[counted - xs.value.begin()] -= sign;
        }
    }
    std::vector<int32_t> winding_of_column(grid.columns);
    for (int32_t row = 0; row < grid.rows; ++row) {
        const int32_t *row_steps = &steps[static_cast<size_t>(row) * width];
        int32_t winding = 0;
        for (size_t q = 0; q < xs.value.size(); ++q) {
            winding += row_steps[q];
            winding_of_column[xs.index[q]] = winding;
        }
        for (int32_t column = 0; column < grid.columns; ++column) {
            const size_t k = static_cast<size_t>(row) * grid.columns + column;
            if (!in_reach[k]) continue;
            int32_t w = std::isnan(grid.x[k]) ? 0 : winding_of_column[column];
            for (const BoundarySegment *s : odd) w += winding_step(*s, grid.x[k], grid.y[k]);
            if (w < 0) grid.place[k] = PointPlace::kOpening;
        }
    }
}

// Each segment marks the points of its box widened by its length (and a little more, for the
// rounding of the distance) that lie within its length.
void mark_near_points(MapGrid &grid, const std::vector<uint8_t> &in_reach,
                      const std::vector<BoundarySegment> &segments, const SortedAxis &xs,
                      const SortedAxis &ys) {
    double largest = 0.0;
    for (const std::vector<double> *axis : {&xs.value, &ys.value}) {
        for (const double v : *axis) {
            if (std::isfinite(v)) largest = std::max(largest, std::fabs(v));
        }
    }
    std::vector<const BoundarySegment *> odd;
    for (const BoundarySegment &s : segments) {
        if (!finite_segment(s)) {
            odd.push_back(&s);
            continue;
        }
        for (const double v : {s.x1, s.y1, s.x2, s.y2}) largest = std::max(largest, std::fabs(v));
    }
    for (const BoundarySegment &s : segments) {
        if (!finite_segment(s)) continue;
        const double length = std::fabs(s.length);
        const double w = length +
                         1e-6 * (length + std::fabs(s.x2 - s.x1) + std::fabs(s.y2 - s.y1)) +
                         1e-12 * largest;
        const size_t column_end = xs.above(std::max(s.x1, s.x2) + w);
        const size_t row_end = ys.above(std::max(s.y1, s.y2) + w);
        for (size_t p = ys.at_least(std::min(s.y1, s.y2) - w); p < row_end; ++p) {
            const size_t row_start = static_cast<size_t>(ys.index[p]) * grid.columns;
            for (size_t q = xs.at_least(std::min(s.x1, s.x2) - w); q < column_end; ++q) {
                const size_t k = row_start + xs.index[q];
                if (in_reach[k] && grid.near_boundary[k] == 0 &&
                    within_length(s, grid.x[k], grid.y[k]))
                    grid.near_boundary[k] = 1;
            }
        }
    }
    if (odd.empty()) return;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (!in_reach[k] || grid.near_boundary[k] != 0) continue;
        for (const BoundarySegment *s : odd) {
            if (within_length(*s, grid.x[k], grid.y[k])) {
                grid.near_boundary[k] = 1;
                break;
            }
        }
    }
}
}  // namespace

void place_grid_points(MapGrid &grid, const MapWindow &reach,
                       const std::vector<BoundarySegment> &segments) {
    grid.place.assign(grid.x.size(), PointPlace::kRock);
    grid.near_boundary.assign(grid.x.size(), 0);
    const SortedAxis xs(grid.columns, grid.x, 1);
    const SortedAxis ys(grid.rows, grid.y, static_cast<size_t>(grid.columns));
    const std::vector<uint8_t> in_reach = points_in_reach(grid, reach);
    place_openings(grid, in_reach, segments, xs, ys);
    mark_near_points(grid, in_reach, segments, xs, ys);
}
