// boundary_table.h: the values at every element's midpoint as a CSV table
#pragma once

#include <cstdio>

#include "common/status.h"
#include "rocklib/rock.h"

// One row per element, in the model's order: the columns of kBoundaryPlaceNames and the point
// columns every table of the package uses. The strength columns are empty when the model gives
// no UCS. A value that is not finite is an error naming its column and element.
Status write_boundary_csv(std::FILE *file, const RockSolution &solution);
