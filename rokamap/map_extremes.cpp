// map_extremes.cpp: the least and greatest value of a map's quantity and where they lie
#include "rokamap/map_extremes.h"

#include <algorithm>

#include "rokamap/map_levels.h"

MapExtremes map_extremes(const MapGrid &grid, const MapField &field, MapQuantity quantity) {
    MapExtremes extremes;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
        const PlacedValue point{shown_value(quantity, field, k), grid.x[k], grid.y[k]};
        if (!extremes.found || point.value < extremes.min.value) extremes.min = point;
        if (!extremes.found || point.value > extremes.max.value) extremes.max = point;
        extremes.found = true;
    }
    return extremes;
}

PlacedValue marker_place(const PlacedValue &at, const MapWindow &window, double inset) {
    const double dx = inset * (window.x_max - window.x_min);
    const double dy = inset * (window.y_max - window.y_min);
    PlacedValue place = at;
    place.x = std::clamp(at.x, window.x_min + dx, window.x_max - dx);
    place.y = std::clamp(at.y, window.y_min + dy, window.y_max - dy);
    return place;
}
