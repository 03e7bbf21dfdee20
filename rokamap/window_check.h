// window_check.h: whether a map's window can be drawn and evaluated for its model
#pragma once

#include <vector>

#include "common/status.h"
#include "rocklib/map_grid.h"

// Most times the model's extent (its mirrored boundary's larger side) that the box holding the
// window and the model may span: beyond it the openings are a dot and the points' distances
// pass what the kernels were made for (a window of +-1e300 gave no point at all).
constexpr double kMaxWindowReach = 1.0e4;
// Least side of the window against its largest coordinate along that side: below it 1,000 grid
// points a side would be spaced at less than 1e-12 of their coordinates, where the differences
// of 64-bit coordinates keep fewer than four digits.
constexpr double kMinWindowResolution = 1.0e-9;

// An error naming the window when it is absurd for the model of `segments`, by the two limits.
Status check_window(const MapWindow &window, const std::vector<BoundarySegment> &segments);
