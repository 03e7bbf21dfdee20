// hard_shapes.h: openings whose straight walls, corners, collinear elements, narrow pillars and
// thin slots are the hard cases of the fast solvers and evaluations, as 64-bit models
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/boundary_model.h"

enum class HardShape {
    kRectangle,          // a room 14 x 20 m
    kSquareQuarter,      // a 10 m square as a quarter, both mirrors
    kDShape,             // a 4 m wide drift with walls 2.5 m high and a half-circle roof
    kCollinearDrifts,    // three 5 x 4 m drifts whose floors lie on one line, 10 m pillars
    kNarrowPillar,       // two 4 x 4 m rooms 0.2 m apart
    kThinSlot,           // a slot 10 x 0.1 m
    kSurveyRectangle,    // the rectangle at 500,000 E and 7,000,000 N
};

struct HardShapeCase {
    HardShape shape;
    std::string name;
};
// Every shape, with a name fit for a test's.
std::vector<HardShapeCase> hard_shapes();

// The shape in about `elements` elements of equal length (corners take whole elements), in a
// rock of E = 1000 and nu = 0.25 under a uniform field of sxx = 10, syy = 20, txy = 4.
BoundaryModel hard_shape_model(HardShape shape, int32_t elements);

// Points in the rock about the shape: a grid over its box grown by a quarter each way, less the
// points inside its openings or within a hundredth of the box of its boundary.
void rock_points(const BoundaryModel &model, int32_t per_side, std::vector<double> *x,
                 std::vector<double> *y);
