// query_line.cpp: the values along a straight line through the model, and where it meets the
// boundary
#include "rocklib/query_line.h"

#include <algorithm>
#include <cmath>

#include "rocklib/ground_surface.h"

namespace {
Status check_line(const ProjectQueryLine &line) {
    const std::string name = "query line " + line.name;
    if (line.points < kMinLinePoints || line.points > kMaxLinePoints) {
        return Status::error(name + ": the points must be from " + std::to_string(kMinLinePoints) +
                             " to " + std::to_string(kMaxLinePoints));
    }
    for (double v : {line.from[0], line.from[1], line.to[0], line.to[1]}) {
        if (!std::isfinite(v)) return Status::error(name + ": its ends must be finite numbers");
    }
    if (line.from == line.to) return Status::error(name + ": its ends are the same point");
    return Status();
}

// Fractions t of the line (from + t (to - from)) where it meets each segment, merged where
// neighbouring segments meet it at their shared end.
std::vector<double> crossing_fractions(const std::vector<BoundarySegment> &segments,
                                       const ProjectQueryLine &line) {
    const double ax = line.from[0], ay = line.from[1];
    const double dx = line.to[0] - ax, dy = line.to[1] - ay;
    // A hair of slack at the ends so that a crossing exactly through a vertex is not lost.
    constexpr double kSlack = 1e-12;
    std::vector<double> fractions;
    for (const BoundarySegment &s : segments) {
        const double ex = s.x2 - s.x1, ey = s.y2 - s.y1;
        const double denominator = dx * ey - dy * ex;  // zero: parallel, no single crossing
        if (denominator == 0.0) continue;
        const double cx = s.x1 - ax, cy = s.y1 - ay;
        const double t = (cx * ey - cy * ex) / denominator;  // along the line
        const double u = (cx * dy - cy * dx) / denominator;  // along the segment
        if (t < -kSlack || t > 1.0 + kSlack || u < -kSlack || u > 1.0 + kSlack) continue;
        fractions.push_back(std::clamp(t, 0.0, 1.0));
    }
    std::sort(fractions.begin(), fractions.end());
    std::vector<double> merged;
    for (double t : fractions) {
        if (merged.empty() || t - merged.back() > 1e-9) merged.push_back(t);
    }
    return merged;
}
}  // namespace

Status evaluate_query_line(const SolvedModel &model, const ProjectQueryLine &line, int32_t threads,
                           QueryLineValues *values) {
    const Status checked = check_line(line);
    if (!checked.ok()) return checked;
    QueryLineValues &v = *values;
    v = QueryLineValues{};
    v.line = line;
    const double dx = line.to[0] - line.from[0], dy = line.to[1] - line.from[1];
    v.length = std::hypot(dx, dy);

    const size_t count = static_cast<size_t>(line.points);
    MapGrid &grid = v.points;
    grid.columns = line.points;
    grid.rows = 1;
    grid.window = MapWindow{std::min(line.from[0], line.to[0]), std::max(line.from[0], line.to[0]),
                            std::min(line.from[1], line.to[1]), std::max(line.from[1], line.to[1])};
    for (size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / static_cast<double>(count - 1);
        grid.x.push_back(line.from[0] + t * dx);
        grid.y.push_back(line.from[1] + t * dy);
        v.distance.push_back(t * v.length);
    }
    place_scattered_points(grid, model);
    const Status status = evaluate_map(model, grid, threads, &v.field);
    if (!status.ok()) return status;
    // The boundary: the elements and images, and the ground's level beside its profile.
    std::vector<BoundarySegment> boundary =
        level_segments(model, grid.window.x_min, grid.window.x_max);
    boundary.insert(boundary.end(), model.segments.begin(), model.segments.end());
    for (double t : crossing_fractions(boundary, line)) v.crossings.push_back(t * v.length);
    return Status();
}
