// map_extremes.cpp: the least and greatest value of a map's quantity and where they lie
#include "rokamap/map_extremes.h"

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
