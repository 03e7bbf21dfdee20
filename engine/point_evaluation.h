// point_evaluation.h: stresses and displacements at many points from a solved boundary, on many
// threads
#pragma once

#include <cstdint>

#include "engine/element_images.h"
#include "engine/point_kernels.h"

// What the kernels read of a model once its fictitious loads are known.
template <typename Real>
struct SolvedBoundary {
    const ImageTable *images;
    ElasticConstants constants;
    // Shear-type and normal-type fictitious load of every element.
    const Real *load_shear, *load_normal;
};

// One point to evaluate: its position, the frame (rc, rs) = (cos 2a, sin 2a) of its stress
// components, the element on whose midpoint it lies (it takes the self term of that element's
// own image; -1 for a point off the boundary), and twice the field stress components in the
// frame, which the induced parts are added to.
template <typename Real>
struct PointRequest {
    double x, y;
    double rc = 1.0, rs = 0.0;
    int32_t self_element = -1;
    Real a = 0, b = 0, t = 0;
};

// Twice the total stress components in the point's frame, and the displacement (x, y). `finite`
// is 0 when the point lies on an end of an element or image, where the kernels have no finite
// value, or above a ground surface; the sums are then meaningless.
template <typename Real>
struct PointSums {
    Real a, b, t;
    Real disp_x, disp_y;
    int32_t finite;
};

// Evaluates `count` points over `threads` threads (0: all cores). Each point's sums run over the
// elements in order, stored in Real after every update, so the results do not depend on the
// thread count.
template <typename Real>
void evaluate_points(const SolvedBoundary<Real> &boundary, int32_t count,
                     const PointRequest<Real> *points, PointSums<Real> *sums, int32_t threads);

// Adds the parts of the elements of `block` to the sums of `count` points (at most kPointGroup),
// as evaluate_points does block after block; the sums must have been started from the points'
// field stresses, with no displacement and `finite` 1. Without `displacements` the sums'
// displacements stay as they are.
template <typename Real>
void add_block_to_points(const SolvedBoundary<Real> &boundary, ElementBlock block, int32_t count,
                         const PointRequest<Real> *points, PointSums<Real> *sums,
                         bool displacements = true);
