// grid_placement.h: which points of a whole grid lie in an opening and which near the boundary
#pragma once

#include <vector>

#include "rocklib/map_grid.h"

// Sets place and near_boundary of every point of `grid`, whose x and y are set: as
// inside_opening and near_boundary give them for a point within `reach`, else rock and not near.
// Each segment is met only by the rows it crosses and the points of its box widened by its
// length, instead of every segment by every point.
void place_grid_points(MapGrid &grid, const MapWindow &reach,
                       const std::vector<BoundarySegment> &segments);
