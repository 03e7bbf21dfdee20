// refinement_problems.h: the quantities of the refinement study, each taken from a solved model
// and set against its reference
#pragma once

#include <cstddef>

#include "rocklib/solved_model.h"

// One value taken from a solved model, and the reference it is measured against (which may
// depend on where the value was taken, for a closed form).
struct Sample {
    double value, reference;
};

struct Problem {
    const char *model;     // NAME of NAME-xF.dat
    const char *quantity;  // as the table shows it
    const char *source;    // where the reference comes from
    Sample (*sample)(const SolvedModel &model);
    double finest_limit;  // per cent the finest run must meet under --check; 0: none
    // False for a value exact to rounding at every size, whose error cannot fall.
    bool must_fall;
};

extern const Problem kProblems[];
extern const size_t kProblemCount;

// A row of rectangular drifts, as scripts/refinement-models.py writes drifts-N: widths of a drift
// and of a pillar (m) and the vertical field (MPa).
constexpr double kDriftWidth = 5.0, kPillarWidth = 10.0, kRowSv = 10.0;

// The centre pillar's mean vertical stress, a trapezoid across it as rokamap's query line
// summary takes it, against the tributary area's kRowSv (kDriftWidth + kPillarWidth) /
// kPillarWidth; NaN (told on stderr) when the line cannot be evaluated.
Sample centre_pillar_average(const SolvedModel &model);
