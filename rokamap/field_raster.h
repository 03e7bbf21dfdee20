// field_raster.h: a map's shown values sampled between the grid points, for the figure's field
// at the figure's own resolution
#pragma once

#include <cstdint>
#include <vector>

#include "rocklib/map_grid.h"

// The value at fractional grid position (column, row), bilinear between the four grid points
// around it; `values` hold every grid point, row by row. Positions beyond the grid take its edge.
double grid_sample(const MapGrid &grid, const std::vector<double> &values, double column,
                   double row);

// The band (index among `edges`, 0 for the first, clamped to the end bands) of the bilinear
// field at the centre of every pixel of a width x height raster spanning the grid's window, row
// by row from y_min. Rows are shared out among `threads` threads (0: every core); each pixel is
// its own computation, so the raster does not depend on the count.
std::vector<int32_t> field_bands(const MapGrid &grid, const std::vector<double> &values,
                                 const std::vector<double> &edges, int32_t width, int32_t height,
                                 int32_t threads);

// The values resampled bilinearly to columns x rows points spanning the same window, row by row
// (for contours at about a figure's resolution where the grid is finer).
std::vector<double> resampled_values(const MapGrid &grid, const std::vector<double> &values,
                                     int32_t columns, int32_t rows);
