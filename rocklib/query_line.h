// query_line.h: the values along a straight line through the model, and where it meets the
// boundary
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "project/project.h"
#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/solved_model.h"

// A query line evaluated.
struct QueryLineValues {
    ProjectQueryLine line;
    // Length from `from` to `to` (length units).
    double length = 0.0;
    // The line's points, evenly spaced from `from` (index 0) to `to`, as a grid of one row:
    // positions (in the grid's 32-bit reals, as evaluated), place and near_boundary, as the
    // map's grid points carry them.
    MapGrid points;
    // Per point, its distance from `from` along the line (length units).
    std::vector<double> distance;
    // The values at the points, as the map evaluates its grid: valid only at rock points with
    // finite values.
    MapField field;
    // Distances from `from` where the line meets the boundary (an element or an image),
    // ascending; a crossing through a vertex counts once.
    std::vector<double> crossings;
};

// Places and evaluates `line` on `model` over `threads` threads (0: all cores). Each point is
// placed against every segment that can matter to some point of the line (those spanning part of
// its height, and those whose reach meets its box), not through the grid's indexes: the work
// grows as points x segments, some 10^8 tests for 1,000 points across 100,000 elements, small
// beside that model's solve but not meant for a grid's million points.
// Refuses a line of fewer than kMinLinePoints or more than kMaxLinePoints points, with ends not
// finite, or with both ends at one place.
Status evaluate_query_line(const SolvedModel &model, const ProjectQueryLine &line, int32_t threads,
                           QueryLineValues *values);
