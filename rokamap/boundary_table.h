// boundary_table.h: the values at every element's midpoint as a CSV table
#pragma once

#include <cstdio>
#include <string>

#include "common/status.h"
#include "rokamap/map_model.h"

// One row per element: its number, its midpoint x and y, and the point columns every table of
// the package uses. The strength columns are empty when the model gives no UCS. A value that
// is not finite is an error naming its column and element.
Status write_boundary_csv(std::FILE *file, const MapModel &model);
