// map_grid.cpp: the window and grid of a map, and which grid points lie in the rock
#include "rocklib/map_grid.h"

#include <algorithm>
#include <cmath>

#include "rocklib/grid_placement.h"
#include "rocklib/ground_surface.h"
#include "rocklib/map_limits.h"
#include "rocklib/segment_rules.h"

namespace {
// The segments that can give a point of the points a winding step (those spanning part of the
// points' height: the ray runs along +x) and those that can be within their length of one.
void candidate_segments(const std::vector<BoundarySegment> &segments, const MapGrid &points,
                        std::vector<BoundarySegment> &winding, std::vector<BoundarySegment> &near) {
    const auto [x_min, x_max] = std::minmax_element(points.x.begin(), points.x.end());
    const auto [y_min, y_max] = std::minmax_element(points.y.begin(), points.y.end());
    for (const BoundarySegment &s : segments) {
        const double low = std::min(s.y1, s.y2), high = std::max(s.y1, s.y2);
        if (low <= *y_max && high > *y_min) winding.push_back(s);
        // Widened a little past the length, so that rounding never drops a near segment.
        const double reach = 1.01 * s.length;
        if (std::min(s.x1, s.x2) - reach <= *x_max && std::max(s.x1, s.x2) + reach >= *x_min &&
            low - reach <= *y_max && high + reach >= *y_min) {
            near.push_back(s);
        }
    }
}

}  // namespace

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

MapWindow default_window(const SolvedModel &model) {
    MapWindow w = default_window(model.segments);
    const GroundSurface &ground = model.elements.ground;
    const double height = w.y_max - w.y_min;
    if (ground.present && ground.elevation - w.y_max < 0.5 * height) {
        w.y_max = std::max(w.y_max, ground.elevation + 0.1 * height);
    }
    return w;
}

void square_cell_grid(const MapWindow &window, int32_t side, int32_t &columns, int32_t &rows) {
    double ratio = std::sqrt((window.x_max - window.x_min) / (window.y_max - window.y_min));
    if (!(ratio > 0.0 && std::isfinite(ratio))) ratio = 1.0;
    // Clamped as reals, before any count is made of them: a thin window must not widen the grid
    // beyond the limit along its long side.
    const auto points = [side](double along) {
        const double limit = static_cast<double>(kMaxGridSide);
        return static_cast<int32_t>(std::lround(std::clamp(side * along, 2.0, limit)));
    };
    columns = points(ratio);
    rows = points(1.0 / ratio);
}

bool inside_opening(double x, double y, const std::vector<BoundarySegment> &segments) {
    // An opening's clockwise outline gives -1 inside it.
    int32_t winding = 0;
    for (const BoundarySegment &s : segments) winding += winding_step(s, x, y);
    return winding < 0;
}

bool near_boundary(double x, double y, const std::vector<BoundarySegment> &segments) {
    return std::any_of(segments.begin(), segments.end(),
                       [x, y](const BoundarySegment &s) { return within_length(s, x, y); });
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
    const double dx = (window.x_max - window.x_min) / (columns - 1);
    const double dy = (window.y_max - window.y_min) / (rows - 1);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const size_t k = static_cast<size_t>(row) * columns + column;
            grid.x[k] = window.x_min + column * dx;
            grid.y[k] = window.y_min + row * dy;
        }
    }
    // Beyond the boundary's box widened by the longest element a point is rock and not near: most
    // of a default window, which is three times the box across.
    double longest = 0.0;
    for (const BoundarySegment &s : segments) longest = std::max(longest, s.length);
    const MapWindow box = bounding_box(segments);
    const MapWindow reach = MapWindow{box.x_min - longest, box.x_max + longest, box.y_min - longest,
                                      box.y_max + longest};
    place_grid_points(grid, reach, segments);
    return grid;
}

void place_scattered_points(MapGrid &points, const std::vector<BoundarySegment> &segments) {
    const size_t count = points.x.size();
    points.place.resize(count);
    points.near_boundary.resize(count);
    if (count == 0) return;
    std::vector<BoundarySegment> winding, near;
    candidate_segments(segments, points, winding, near);
    for (size_t k = 0; k < count; ++k) {
        const double x = points.x[k], y = points.y[k];
        points.place[k] = inside_opening(x, y, winding) ? PointPlace::kOpening : PointPlace::kRock;
        points.near_boundary[k] = near_boundary(x, y, near) ? 1 : 0;
    }
}

namespace {
void place_above_ground(MapGrid &points, const SolvedModel &model) {
    if (!model.elements.ground.present) return;
    for (size_t k = 0; k < points.x.size(); ++k) {
        if (above_ground(model, points.x[k], points.y[k])) points.place[k] = PointPlace::kOpening;
    }
}
}  // namespace

MapGrid make_grid(const MapWindow &window, int32_t columns, int32_t rows,
                  const SolvedModel &model) {
    MapGrid grid = make_grid(window, columns, rows, model.segments);
    place_above_ground(grid, model);
    return grid;
}

void place_scattered_points(MapGrid &points, const SolvedModel &model) {
    place_scattered_points(points, model.segments);
    place_above_ground(points, model);
}
