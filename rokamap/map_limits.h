// map_limits.h: the largest model rokamap takes
#pragma once

#include <cstdint>

// Elements of a model file rokamap reads and solves; roka's result file limit does not apply,
// since rokamap writes no result file.
constexpr int32_t kMaxMapElements = 100000;
