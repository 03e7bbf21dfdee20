// query_table.h: a query line's values as a CSV table
#pragma once

#include <cstdio>
#include <string>

#include "common/status.h"
#include "rocklib/query_line.h"
#include "rocklib/solved_model.h"

// One row per rock point of the line with finite values, in order from its start: distance,
// x, y, the point columns every table of the package uses (kPointValueNames; the strength
// columns empty when the model gives no UCS) and near_boundary (1 within one element length of
// the boundary). x and y are the positions evaluated, in their shortest 32-bit form. A value
// that is not finite is an error naming its column and distance.
Status write_query_csv(std::FILE *file, const SolvedModel &model, const QueryLineValues &values);
