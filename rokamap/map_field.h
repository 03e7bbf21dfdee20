// map_field.h: stresses, displacements and strength factors at the rock points of a grid
#pragma once

#include <cstdint>
#include <vector>

#include "engine/field_points.h"
#include "rokamap/map_grid.h"

// The evaluated field over a grid. Per grid point: `valid` is 1 for a rock point with finite
// values (the only points written out); the other arrays hold meaningful values only there.
struct MapField {
    std::vector<uint8_t> valid;
    std::vector<FieldPointValues> values;
    // Hoek-Brown strength factor and failure angle; 0 when the model gives no UCS.
    std::vector<float> strength_ratio, fail_angle;
    // Rock points skipped because the kernels had no finite value there (on an element end).
    int32_t skipped = 0;
};

// Evaluates every rock point of the grid with its own field stress over `threads` threads (0:
// all cores), after load_map_model. The stress_1 kept is the one the assessment used.
MapField evaluate_map(const MapGrid &grid, bool has_strength, int32_t threads);
