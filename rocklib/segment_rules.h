// segment_rules.h: the two tests of a grid point against one boundary segment
//
// Both the point-by-point functions and the indexed placement of a whole grid use these, so
// that they give the same answers to the bit.
#pragma once

#include <algorithm>
#include <cstdint>

#include "rocklib/solved_model.h"

// The segment's part in the winding number of (x, y): +1 when it crosses the ray from (x, y)
// towards +x upwards, -1 downwards, else 0. A segment counts from its lower end up to, not
// including, its upper end, so that a ray through a vertex counts once.
inline int32_t winding_step(const BoundarySegment &s, double x, double y) {
    const bool up = s.y1 <= y && s.y2 > y;
    const bool down = s.y2 <= y && s.y1 > y;
    if (!up && !down) return 0;
    // Side of (x, y) against the directed segment: positive on its left.
    const double side = (s.x2 - s.x1) * (y - s.y1) - (x - s.x1) * (s.y2 - s.y1);
    if (up && side > 0.0) return 1;
    if (down && side < 0.0) return -1;
    return 0;
}

// True when (x, y) lies closer to the segment than the segment's length.
inline bool within_length(const BoundarySegment &s, double x, double y) {
    // Squared distances: this runs for many points against many segments.
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double px = x - s.x1, py = y - s.y1;
    const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    const double ex = px - t * dx, ey = py - t * dy;
    return ex * ex + ey * ey < s.length * s.length;
}
