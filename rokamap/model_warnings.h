// model_warnings.h: the plausibility rules a model's constants are checked by before a map
#pragma once

#include <string>
#include <vector>

#include "rocklib/solved_model.h"

// One line for each rule the model breaks, the run going on: a UCS larger than E; with the
// stress unit "MPa" a UCS above 1,000 or an E below 100 (Pa or GPa typed for MPa) and, with
// lengths in m, a unit weight above 0.1 MN/m3 (kN/m3 typed); a field stress more than 10 times
// the rock's uniaxial strength; an opening above the surface in a gravitational field; an opening
// whose cover is less than three of its widths in a gravitational field without a ground.
std::vector<std::string> plausibility_warnings(const SolvedModel &model);
