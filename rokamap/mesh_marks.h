// mesh_marks.h: the ticks that show a boundary's element ends on a map
#pragma once

#include <vector>

#include "rocklib/solved_model.h"

// A straight mark from (x1, y1) to (x2, y2), model units.
struct MarkSegment {
    double x1, y1, x2, y2;
};

// One tick across the boundary at every element end, `half_length` either side of it, square
// to the boundary there (to the mean direction of the elements that share the end, so a corner
// gets one tick along its bisector). Ends at the very same point are one end.
std::vector<MarkSegment> element_end_ticks(const std::vector<BoundarySegment> &segments,
                                           double half_length);
