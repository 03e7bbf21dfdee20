// map_files.h: the map's values as CSV for spreadsheets and as VTK image data for ParaView
#pragma once

#include <cstdio>
#include <string>

#include "common/status.h"
#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"

// One line per valid grid point (rock, finite values): x, y, the point columns of every table
// of the package (common/point_columns.h; the strength columns empty without a strength) and
// near_boundary. The lines are formatted on `threads` threads (0: every core); the file is the
// same at any count. A value that is not finite is an error naming its column and point.
Status write_map_csv(std::FILE *file, const MapGrid &grid, const MapField &field, bool has_strength,
                     int32_t threads);

// Every grid point, as VTK XML image data with the point columns as arrays of the same names
// (failure as its code: 0 none, 1 shear, 2 tension), the strength's arrays only with a strength;
// points that are not valid rock are hidden through vtkGhostType and carry zeros. Formatted on
// `threads` threads, as the CSV.
Status write_map_vti(std::FILE *file, const MapGrid &grid, const MapField &field, bool has_strength,
                     int32_t threads);
