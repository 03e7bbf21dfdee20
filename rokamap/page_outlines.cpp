// page_outlines.cpp: the outlines the report page draws, as polylines
#include "rokamap/page_outlines.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "rocklib/ground_surface.h"
#include "rokamap/boundary_chains.h"

namespace {
// Distance of (px, py) from the line through a and b (from a where they meet).
double off_line(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay, length = std::hypot(dx, dy);
    if (length == 0.0) return std::hypot(px - ax, py - ay);
    return std::fabs(dx * (py - ay) - dy * (px - ax)) / length;
}

// The vertices of `x`, `y` that keep the polyline within `tolerance` of itself (Douglas and
// Peucker's rule, on a stack rather than by recursion): a straight wall of many elements keeps
// its two ends, a circle as many vertices as its curvature needs, whatever the element count.
void simplify(std::vector<double> &x, std::vector<double> &y, double tolerance) {
    const size_t count = x.size();
    if (count < 3) return;
    std::vector<uint8_t> keep(count, 0);
    keep[0] = keep[count - 1] = 1;
    std::vector<std::pair<size_t, size_t>> spans = {{0, count - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        size_t farthest = first;
        double most = tolerance;
        for (size_t k = first + 1; k < last; ++k) {
            const double off = off_line(x[k], y[k], x[first], y[first], x[last], y[last]);
            if (off > most) {
                most = off;
                farthest = k;
            }
        }
        if (farthest == first) continue;
        keep[farthest] = 1;
        spans.push_back({first, farthest});
        spans.push_back({farthest, last});
    }
    size_t kept = 0;
    for (size_t k = 0; k < count; ++k) {
        if (keep[k] == 0) continue;
        x[kept] = x[k];
        y[kept] = y[k];
        ++kept;
    }
    x.resize(kept);
    y.resize(kept);
}
}  // namespace

std::vector<PagePolyline> page_outlines(const SolvedModel &model, const MapGrid &grid) {
    const MapWindow &w = grid.window;
    const double cell = (w.x_max - w.x_min) / (grid.columns - 1);
    std::vector<PagePolyline> outlines;
    // Ends closer than a thousandth of a cell are one point, as the figure joins them; the page
    // keeps the outline to a twentieth of a cell, finer than its heat map.
    for (BoundaryChain &chain : boundary_chains(model.segments, 1e-3 * cell)) {
        simplify(chain.x, chain.y, 0.05 * cell);
        outlines.push_back({"opening", chain.closed, std::move(chain.x), std::move(chain.y)});
    }
    // The ground surface as the figure draws it: the level, and between its ends the profile.
    PagePolyline surface{"surface", false, {}, {}};
    for (const std::array<double, 2> &point : ground_line(model, w.x_min, w.x_max)) {
        surface.x.push_back(point[0]);
        surface.y.push_back(point[1]);
    }
    if (!surface.x.empty()) outlines.push_back(std::move(surface));
    return outlines;
}
