// map_files.h: the map's values as CSV for spreadsheets and as VTK image data for ParaView
#pragma once

#include <string>

#include "rokamap/map_field.h"
#include "rokamap/map_grid.h"

// One line per valid grid point (rock, finite values): position, stresses, displacements,
// strength factor and failure mode, near_boundary. Returns false with a message on failure.
bool write_map_csv(const std::string &path, const MapGrid &grid, const MapField &field,
                   bool has_strength);

// Every grid point, as VTK XML image data; points that are not valid rock are hidden through
// vtkGhostType and carry zeros. Returns false with a message on failure.
bool write_map_vti(const std::string &path, const MapGrid &grid, const MapField &field);
