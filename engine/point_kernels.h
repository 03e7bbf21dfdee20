// point_kernels.h: the stress and displacement kernels of one point against a block of elements
//
// A point meets the elements block by block, each block at most kBlockElements elements with
// all their images, so that its terms stay in the cache whatever the model's size. The terms both
// kernels need (local coordinates, logarithms, angle) are computed once per point and block by
// point_terms and handed to both. The kernels compute in 64-bit reals; `Real` is the type their
// results are stored and summed in: float for roka's 32-bit running sums, double for the modern
// path. The kernels write only into their arguments, so points may be evaluated on many threads.
#pragma once

#include <cstdint>

#include "engine/element_images.h"

// Elements per block, and the image slots of a block.
constexpr int32_t kBlockElements = 64;
constexpr int32_t kBlockSlots = kBlockElements * kMaxImages;

// The elements first .. last - 1 of a model, at most kBlockElements of them.
struct ElementBlock {
    int32_t first, last;
};

// Local coordinates, logarithms and angle of one point against every image slot of a block of
// at most Slots slots; entry k is slot first_slot + k. Each row starts on a cache line, so that
// the vector loads of the kernels never straddle two.
template <int32_t Slots>
struct alignas(64) SlotTerms {
    static_assert(Slots <= kBlockSlots && Slots % 8 == 0, "rows of whole cache lines, one block");
    // Distance from the image's line, positive on its normal's side.
    double h[Slots];
    // Coordinate along the line measured from the image's start.
    double u1[Slots];
    // Coordinate along the line measured from the image's end.
    double u2[Slots];
    // ln q1, q1 = h^2 + u1^2 the squared distance from the point to the image's start.
    double log_q1[Slots];
    // ln q2, q2 = h^2 + u2^2 the squared distance to the image's end.
    double log_q2[Slots];
    // atan2((u1 - u2) h, h^2 + u1 u2): half the angle the image subtends at the point.
    double angle[Slots];
    // Set by point_terms; no initialiser, so that arrays of terms in static storage cost no
    // start-up work.
    int32_t first_slot, slot_count;
    // The point, which the complement of the half-plane kernel reads.
    double x, y;
};

// The terms against any block.
using PointTerms = SlotTerms<kBlockSlots>;
// The terms against a whole small model taken as one block: rows of kWholeModelSlots slots
// rather than kBlockSlots, for a program that keeps them for every point of a model of at most
// kWholeModelSlots / kMaxImages elements, where each page of them costs its run a page fault.
constexpr int32_t kWholeModelSlots = 200;
using WholeModelTerms = SlotTerms<kWholeModelSlots>;

// The influence coefficients of a block's elements at one point (entry k: element first + k).
// Each entry times the element's load, with the sign changed, is twice the induced stress
// component (xx, yy, xy) from its shear-type (s) or normal-type (n) load.
template <typename Real>
struct InfluenceRows {
    Real *xx_s, *xx_n, *yy_s, *yy_n, *xy_s, *xy_n;
};

// Marks an image slot that is not there: no own element, or no end point met.
constexpr int32_t kNoSlot = -1;

// The terms of the point (x, y) against every slot of `block`, which has at most as many slots
// as Terms holds. Returns the first slot on one of whose end points the point lies (where the
// logarithm has no finite value), else kNoSlot. Terms is PointTerms or WholeModelTerms, here and
// in the kernels below.
template <typename Terms>
int32_t point_terms(const ImageTable &images, ElementBlock block, double x, double y, Terms *terms);

// Influence coefficients of the block's elements at the point, in the frame (rc, rs) = (cos 2a,
// sin 2a) of the axis at angle a; self_slot (a slot of the block, or kNoSlot) takes the limit at
// the midpoint of its own element, approached from the rock.
template <typename Real, typename Terms>
void point_influence(const ImageTable &images, const ElasticConstants &constants,
                     const Terms &terms, double rc, double rs, int32_t self_slot,
                     const InfluenceRows<Real> &rows);

// Subtracts the induced parts of the block's elements from the running sums a, b, t (twice the
// stress components), element after element, each update stored in Real.
template <typename Real>
void induced_stress_sums(const InfluenceRows<Real> &rows, ElementBlock block,
                         const Real *load_shear, const Real *load_normal, Real *a, Real *b,
                         Real *t);

// Points whose displacements point_displacements_of computes side by side.
constexpr int32_t kPointGroup = 4;

// Adds the displacements from the block's slots to the running sums disp_x[p], disp_y[p] of
// `count` (at most kPointGroup) points with terms[p], all against one block; self_slots[p] lifts
// a point on its own element just into the rock (or is kNoSlot). Each sum is stored in Real after
// every slot, in the order of the slots.
template <typename Real, typename Terms>
void point_displacements_of(const ImageTable &images, const ElasticConstants &constants,
                            int32_t count, const Terms *terms, const int32_t *self_slots,
                            const Real *load_shear, const Real *load_normal, Real *disp_x,
                            Real *disp_y);

// The blocks of a model of `element_count` elements, in order: block k is elements
// k * kBlockElements .. at most (k + 1) * kBlockElements - 1.
inline int32_t block_count(int32_t element_count) {
    return (element_count + kBlockElements - 1) / kBlockElements;
}
inline ElementBlock element_block(int32_t k, int32_t element_count) {
    const int32_t first = k * kBlockElements;
    const int32_t last =
        first + kBlockElements < element_count ? first + kBlockElements : element_count;
    return {first, last};
}
