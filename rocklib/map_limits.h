// map_limits.h: the size of the grids a map evaluates
#pragma once

#include <cstdint>

// Most grid points along a side of a map: a million points in all take a few seconds and some
// 400 MB; beyond that the memory and the drawing time stop being reasonable. It holds for every
// window's shape, with --grid N as with NxM.
constexpr int32_t kMaxGridSide = 1000;
