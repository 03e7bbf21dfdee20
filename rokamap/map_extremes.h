// map_extremes.h: the least and greatest value of a map's quantity and where they lie
#pragma once

#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rokamap/map_options.h"

// A value and its grid point.
struct PlacedValue {
    double value = 0.0, x = 0.0, y = 0.0;
};

// The extremes over the valid points beyond one element length of the boundary, where constant
// elements are accurate (the hatched band's ripples would set them otherwise); `found` is false
// when no point lies there.
struct MapExtremes {
    bool found = false;
    PlacedValue min, max;
};

MapExtremes map_extremes(const MapGrid &grid, const MapField &field, MapQuantity quantity);

// Where the figure draws the marker of `at`: the place itself, or on a window's edge just inside
// it, so that the marker (about `inset` of the window's side across half) is drawn whole rather
// than cut by the frame; the panel gives the exact place.
PlacedValue marker_place(const PlacedValue &at, const MapWindow &window, double inset);
