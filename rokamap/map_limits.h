// map_limits.h: the size of the models rokamap takes
#pragma once

#include <cstdint>

// Most elements of a model rokamap maps (before its images): the multipole solve of a million
// elements fits the default memory budget; the result file's limit of 50 is roka's alone.
constexpr int32_t kMaxMapElements = 1000000;

// Most grid points along a side of a map: a million points in all take a few seconds and some
// 400 MB; beyond that the memory and the drawing time stop being reasonable. It holds for every
// window's shape, with --grid N as with NxM.
constexpr int32_t kMaxGridSide = 1000;
