// mesh_summary.h: the lines that tell the user how each opening was divided into elements
#pragma once

#include <string>

#include "rocklib/solved_model.h"

// One line per opening, each ending in a line end: its name, its element count and the length of
// its elements (the least to the greatest, with their mean, when they differ), in the model's
// length unit, e.g. "rokamap: opening 'shaft': 63 elements, 0.2493 m long". The mirror images a
// symmetry adds are not counted.
std::string mesh_summary_lines(const SolvedModel &model);
