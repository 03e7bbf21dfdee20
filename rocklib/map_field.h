// map_field.h: stresses, displacements and strength factors at the rock points of a grid
#pragma once

#include <cstdint>
#include <vector>

#include "engine/field_points.h"
#include "rocklib/map_grid.h"
#include "rocklib/solved_model.h"

// The values of one point of a map, in 64-bit reals.
using MapPointValues = FieldPointValues<double>;

// The evaluated field over a grid. Per grid point: `valid` is 1 for a rock point with finite
// values (the only points written out); the other arrays hold meaningful values only there.
struct MapField {
    std::vector<uint8_t> valid;
    std::vector<MapPointValues> values;
    // The stress along the axis, plane strain's.
    std::vector<double> sigma_zz;
    // Strength factor and failure angle by the rock's criterion; 0 when it has none.
    std::vector<double> strength_ratio, fail_angle;
    // Rock points skipped because the kernels had no finite value there (on an element end).
    int32_t skipped = 0;
};

// Evaluates every rock point of the grid with its own field stress over `threads` threads (0:
// all cores), exactly or by the checked fast method (engine/checked_points.h); fails when the
// check does. The stress_1 kept is the one the assessment used.
Status evaluate_map(const SolvedModel &model, const MapGrid &grid, int32_t threads, MapField *out,
                    PointEvaluationReport *report = nullptr);

// The largest magnitude among the written values of the valid points: the stresses (the one
// along the axis too), the displacements and their magnitude, the strength factor and the failure
// angle.
double largest_magnitude(const MapField &field);
