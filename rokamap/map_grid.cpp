// map_grid.cpp: the window and grid of a map, and which grid points lie in the rock
#include "rokamap/map_grid.h"

#include <algorithm>
#include <cmath>

MapWindow bounding_box(const std::vector<BoundarySegment> &segments) {
    double x_min = segments.front().x1, x_max = x_min;
    double y_min = segments.front().y1, y_max = y_min;
    for (const BoundarySegment &s : segments) {
        x_min = std::min({x_min, s.x1, s.x2});
        x_max = std::max({x_max, s.x1, s.x2});
        y_min = std::min({y_min, s.y1, s.y2});
        y_max = std::max({y_max, s.y1, s.y2});
    }
    return MapWindow{x_min, x_max, y_min, y_max};
}

MapWindow default_window(const std::vector<BoundarySegment> &segments) {
    const auto [x_min, x_max, y_min, y_max] = bounding_box(segments);
    const double larger = std::max(x_max - x_min, y_max - y_min);
    const double margin = std::max(std::min(x_max - x_min, y_max - y_min), 0.25 * larger);
    return MapWindow{x_min - margin, x_max + margin, y_min - margin, y_max + margin};
}

void square_cell_grid(const MapWindow &window, int32_t side, int32_t &columns, int32_t &rows) {
    const double ratio = std::sqrt((window.x_max - window.x_min) / (window.y_max - window.y_min));
    columns = std::max<int32_t>(2, static_cast<int32_t>(std::lround(side * ratio)));
    rows = std::max<int32_t>(2, static_cast<int32_t>(std::lround(side / ratio)));
}

bool inside_opening(double x, double y, const std::vector<BoundarySegment> &segments) {
    // Winding number by signed crossings of the ray from (x, y) towards +x: a crossing upwards
    // counts +1, downwards -1; an opening's clockwise outline gives -1 inside it.
    int32_t winding = 0;
    for (const BoundarySegment &s : segments) {
        const bool up = s.y1 <= y && s.y2 > y;
        const bool down = s.y2 <= y && s.y1 > y;
        if (!up && !down) continue;
        // Side of (x, y) against the directed segment: positive on its left.
        const double side = (s.x2 - s.x1) * (y - s.y1) - (x - s.x1) * (s.y2 - s.y1);
        if (up && side > 0.0) ++winding;
        if (down && side < 0.0) --winding;
    }
    return winding < 0;
}

bool near_boundary(double x, double y, const std::vector<BoundarySegment> &segments) {
    // Squared distances: this runs for every grid point against every segment.
    for (const BoundarySegment &s : segments) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        const double px = x - s.x1, py = y - s.y1;
        const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey < s.length * s.length) return true;
    }
    return false;
}

MapGrid make_grid(const MapWindow &window, int32_t columns, int32_t rows,
                  const std::vector<BoundarySegment> &segments) {
    MapGrid grid;
    grid.window = window;
    grid.columns = columns;
    grid.rows = rows;
    const size_t count = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    grid.x.resize(count);
    grid.y.resize(count);
    grid.place.resize(count);
    grid.near_boundary.resize(count);
    const double dx = (window.x_max - window.x_min) / (columns - 1);
    const double dy = (window.y_max - window.y_min) / (rows - 1);
    // Beyond the boundary's box widened by the longest element a point is rock and not near: most
    // of a default window, which is three times the box across.
    double longest = 0.0;
    for (const BoundarySegment &s : segments) longest = std::max(longest, s.length);
    const MapWindow box = bounding_box(segments);
    const MapWindow reach = MapWindow{box.x_min - longest, box.x_max + longest, box.y_min - longest,
                                      box.y_max + longest};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const size_t k = static_cast<size_t>(row) * columns + column;
            grid.x[k] = static_cast<float>(window.x_min + column * dx);
            grid.y[k] = static_cast<float>(window.y_min + row * dy);
            grid.place[k] = PointPlace::kRock;
            grid.near_boundary[k] = 0;
            if (grid.x[k] < reach.x_min || grid.x[k] > reach.x_max || grid.y[k] < reach.y_min ||
                grid.y[k] > reach.y_max) {
                continue;
            }
            if (inside_opening(grid.x[k], grid.y[k], segments))
                grid.place[k] = PointPlace::kOpening;
            grid.near_boundary[k] = near_boundary(grid.x[k], grid.y[k], segments) ? 1 : 0;
        }
    }
    return grid;
}
