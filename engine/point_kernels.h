// point_kernels.h: the stress and displacement kernels of one field point against every image
//
// The terms both kernels need (local coordinates, logarithms, angle) are computed once per point
// by point_terms and handed to both. The kernels read the image table, the material constants and
// (for displacements) the loads; they write only into their arguments, so that points may be
// evaluated on several threads at once.
#pragma once

#include <cstdint>

#include "analysis/control_block.h"
#include "engine/element_images.h"

// Local coordinates, logarithms and angle of one point against every image slot.
struct PointTerms {
    // Distance from the image's line, positive on its normal's side.
    double h[kMaxImageSlots];
    // Coordinate along the line measured from the image's start.
    double u1[kMaxImageSlots];
    // Coordinate along the line measured from the image's end.
    double u2[kMaxImageSlots];
    // ln q1, q1 = h^2 + u1^2 the squared distance from the point to the image's start.
    double log_q1[kMaxImageSlots];
    // ln q2, q2 = h^2 + u2^2 the squared distance to the image's end.
    double log_q2[kMaxImageSlots];
    // atan2((u1 - u2) h, h^2 + u1 u2): half the angle the image subtends at the point.
    double angle[kMaxImageSlots];
};

// One row of the six influence matrices (entries per source element), written or read in place.
struct InfluenceRows {
    float *xx_s;
    float *xx_n;
    float *yy_s;
    float *yy_n;
    float *xy_s;
    float *xy_n;
};

// Row i (index) of the six influence matrices of the pass.
InfluenceRows influence_rows(int32_t i);

// Marks an image slot that is not there: no own element, or no end point met.
constexpr int32_t kNoSlot = -1;

// The terms of the point (x, y) against every slot. Returns the first slot on one of whose end
// points the point lies (where the logarithm has no finite value), else kNoSlot.
int32_t point_terms(double x, double y, PointTerms *terms);

// Influence coefficients of every source element at the point, in the frame (rc, rs) of
// build_influence; self_slot takes the self term of a pass-0 point on its element (or kNoSlot).
void point_influence(const PointTerms &terms, double rc, double rs, int32_t self_slot,
                     const InfluenceRows &rows);

// Twice the induced stress components, subtracted from the running sums a, b and t in 32-bit
// reals in the order of the source elements, from one row of influence coefficients and the loads.
void induced_stress_sums(const InfluenceRows &rows, float *a, float *b, float *t);

// Points whose displacements point_displacements_of computes side by side.
constexpr int32_t kPointGroup = 4;

// Displacements of `count` (at most kPointGroup) points with terms[p] from the loads of every
// slot; self_slots[p] lifts a pass-0 point off its own element (or is kNoSlot). Each point's
// 32-bit running sums follow the slot order.
void point_displacements_of(int32_t count, const PointTerms *terms, const int32_t *self_slots,
                            float *disp_x, float *disp_y);

// The slot of result point i's own element when it takes the self terms (pass 0), else kNoSlot.
int32_t self_slot(int32_t i);

// The terms of every result point of the current pass: build_influence computes them, and
// point_displacements of the same pass uses them.
extern PointTerms pass_terms[kMaxElements];
