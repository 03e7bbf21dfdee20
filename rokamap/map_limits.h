// map_limits.h: the size of the models rokamap takes
#pragma once

#include <cstdint>

// Most elements of a model rokamap maps (before its images): the compressed solve of 100,000
// elements fits the default memory budget; the result file's limit of 50 is roka's alone.
constexpr int32_t kMaxMapElements = 100000;
