// boundary_table.h: the values at every element's midpoint as a CSV table
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "common/status.h"
#include "rokamap/map_model.h"

// The columns before the point columns: the opening's name, the element's number in the model
// (from 1) and in its opening (from 1), the distance along the opening's elements from its first
// element's start to this one's midpoint, and the midpoint's x and y.
extern const std::vector<const char *> kBoundaryPlaceNames;

// One row per element, in the model's order: the columns of kBoundaryPlaceNames and the point
// columns every table of the package uses. The strength columns are empty when the model gives
// no UCS. A value that is not finite is an error naming its column and element.
Status write_boundary_csv(std::FILE *file, const MapModel &model);
