// map_grid.h: the window and grid of a map, and which grid points lie in the rock
#pragma once

#include <cstdint>
#include <vector>

#include "rocklib/solved_model.h"

// Rectangle of the model plane covered by the map (length units).
struct MapWindow {
    double x_min, x_max, y_min, y_max;
};

// Smallest rectangle that holds every segment.
MapWindow bounding_box(const std::vector<BoundarySegment> &segments);

// Window around the whole mirrored boundary: its bounding box widened on every side by the box's
// smaller extent (at least a quarter of the larger), so that one opening is three widths across.
MapWindow default_window(const std::vector<BoundarySegment> &segments);

// The same for a solved model; with a ground less than half the window's height above it, the
// window reaches a tenth of its height above the level, so that the surface shows.
MapWindow default_window(const SolvedModel &model);

// Columns and rows of about side x side points with square cells over the window, each from 2 to
// kMaxGridSide: a thin window's cells lengthen along its long side rather than pass the limit.
void square_cell_grid(const MapWindow &window, int32_t side, int32_t &columns, int32_t &rows);

// Where a grid point lies.
enum class PointPlace : uint8_t {
    kRock,     // in the rock, evaluated
    kOpening,  // inside an opening, or above the ground: not rock
};

// The grid's points, row by row from y_min (index = row * columns + column).
struct MapGrid {
    MapWindow window;
    int32_t columns = 0, rows = 0;
    std::vector<double> x, y;
    std::vector<PointPlace> place;
    // 1 where the point lies within one element length of an element or image.
    std::vector<uint8_t> near_boundary;
};

// Grid of columns x rows points spanning the window, each placed against the boundary as the two
// functions below place single points, through the rows' crossings and the segments' boxes
// (grid_placement.h) instead of every segment at every point.
MapGrid make_grid(const MapWindow &window, int32_t columns, int32_t rows,
                  const std::vector<BoundarySegment> &segments);

// Sets place and near_boundary of points at any positions (x and y set), as the two functions
// below place them, against only the segments that can matter to some point (those spanning part
// of the points' height, and those whose reach meets their box): the work grows as points x
// segments, for a line's or a caller's points rather than a grid's million.
void place_scattered_points(MapGrid &points, const std::vector<BoundarySegment> &segments);

// The same two against a solved model: its whole mirrored boundary, and the points above its
// ground (ground_surface.h) not rock either, as an opening's inside is not.
MapGrid make_grid(const MapWindow &window, int32_t columns, int32_t rows, const SolvedModel &model);
void place_scattered_points(MapGrid &points, const SolvedModel &model);

// True when (x, y) lies inside an opening: the boundary, directed with the rock on its left,
// winds clockwise around it. Openings closed only by their images count as closed. Every segment
// is tried: for single points.
bool inside_opening(double x, double y, const std::vector<BoundarySegment> &segments);

// True when (x, y) lies closer to some segment than that segment's length.
bool near_boundary(double x, double y, const std::vector<BoundarySegment> &segments);
