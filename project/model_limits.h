// model_limits.h: the size of the models the modern path takes
#pragma once

#include <cstdint>

// Most elements of a model the modern path solves (before its images): the multipole solve of a
// million elements fits the default memory budget; the result file's limit of 50 is roka's alone.
constexpr int32_t kMaxModelElements = 1000000;
