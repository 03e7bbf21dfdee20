// boundary_equations.h: the boundary equations of a model in 64-bit reals, and the values on the
// boundary once they are solved
//
// Unknown 2j is element j's shear-type load and 2j + 1 its normal-type load; equation 2i says
// that the shear stress at element i's midpoint, in its own frame, is the one applied there, and
// 2i + 1 the same of the normal stress.
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/boundary_model.h"
#include "engine/checked_points.h"
#include "engine/element_images.h"

// Right-hand sides of the equations, 2N values: twice the field's shear and normal stress in each
// element's frame, less those of the applied stresses.
std::vector<double> boundary_rhs(const BoundaryModel &model);

// The coefficients of equations 2 row_begin .. 2 row_end - 1 for unknowns 2 col_begin ..
// 2 col_end - 1, column-major with leading dimension ld. Returns the index of a midpoint that lies
// on an end of an element or image, where the kernels have no value, or -1.
int32_t equation_block(const BoundaryModel &model, const ImageTable &images, int32_t row_begin,
                       int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
                       int64_t ld);

// The refusal of a model whose midpoint `point` (index) lies on an end of an element or image.
Status end_point_error(int32_t point);

// The values at an element's midpoint on the boundary, in global terms.
struct BoundaryPointValues {
    double sxx, syy, txy;
    double stress_1, stress_3;
    // Direction of stress_1, radians from the y axis towards the x axis, in (-pi/2, pi/2].
    double stress_dir;
    double disp_x, disp_y;
};

// Stresses and displacements at every element's midpoint, approached from the rock, from the
// solved loads (2N values, as the unknowns), exactly or by the checked fast method
// (checked_points.h); `report` (may be null) says which.
Status boundary_values(const BoundaryModel &model, const ImageTable &images,
                       const std::vector<double> &loads, const PointEvaluationSettings &settings,
                       std::vector<BoundaryPointValues> *values,
                       PointEvaluationReport *report = nullptr);
