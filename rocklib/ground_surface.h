// ground_surface.h: where a solved model's ground surface lies: the points it leaves out of the
// rock, its line on a figure, and the level beside its profile
#pragma once

#include <array>
#include <vector>

#include "rocklib/solved_model.h"

// True when the model has a ground and (x, y) lies above its level, or on the level between its
// profile's ends: not rock. (The pit below the level is inside the profile's elements, which
// place the points there as an opening's outline places its inside.)
bool above_ground(const SolvedModel &model, double x, double y);

// The surface from left to right across x_min..x_max: the level, and between its ends the
// profile; empty without a ground.
std::vector<std::array<double, 2>> ground_line(const SolvedModel &model, double x_min,
                                               double x_max);

// The level's stretches within x_min..x_max beside the profile (whose elements are segments of
// their own), directed with the rock on their left as segments are; element -1.
std::vector<BoundarySegment> level_segments(const SolvedModel &model, double x_min, double x_max);
