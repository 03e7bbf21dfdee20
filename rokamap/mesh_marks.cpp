// mesh_marks.cpp: the ticks that show a boundary's element ends on a map
#include "rokamap/mesh_marks.h"

#include <cmath>
#include <map>
#include <utility>

std::vector<MarkSegment> element_end_ticks(const std::vector<BoundarySegment> &segments,
                                           double half_length) {
    // Per end, in the order first met, the sum of the unit directions of its elements.
    std::map<std::pair<double, double>, size_t> index;
    std::vector<std::pair<double, double>> ends, directions, first;
    for (const BoundarySegment &s : segments) {
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        if (!(length > 0.0)) continue;
        const double ux = (s.x2 - s.x1) / length, uy = (s.y2 - s.y1) / length;
        for (const auto &end : {std::make_pair(s.x1, s.y1), std::make_pair(s.x2, s.y2)}) {
            const auto [at, added] = index.emplace(end, ends.size());
            if (added) {
                ends.push_back(end);
                directions.emplace_back(0.0, 0.0);
                first.emplace_back(ux, uy);
            }
            directions[at->second].first += ux;
            directions[at->second].second += uy;
        }
    }
    std::vector<MarkSegment> ticks;
    for (size_t n = 0; n < ends.size(); ++n) {
        // Elements that fold back on each other (a slit's tip) cancel: the first one's own.
        const bool cancelled = std::hypot(directions[n].first, directions[n].second) < 1e-9;
        const double dx = cancelled ? first[n].first : directions[n].first;
        const double dy = cancelled ? first[n].second : directions[n].second;
        const double size = std::hypot(dx, dy);
        // Square to the mean direction: (-dy, dx).
        const double nx = -dy / size * half_length, ny = dx / size * half_length;
        const auto [x, y] = ends[n];
        ticks.push_back({x - nx, y - ny, x + nx, y + ny});
    }
    return ticks;
}
