// point_evaluation.cpp: stresses and displacements at many points from a solved boundary
#include "engine/point_evaluation.h"

#include <algorithm>
#include <cmath>

#include "engine/parallel_for.h"
#include "engine/point_kernels.h"

namespace {
// Points a thread takes at a time; small enough to balance, large enough to share little.
constexpr int32_t kPointsPerChunk = 64;

// A point closer to an element's end than this part of its length, or as close to its line
// between the ends, lies on it: there the kernels have no meaningful value. The terms find an end
// only at a distance of exactly 0, which rounding may miss by 1e-16 of the length.
constexpr double kOnElement = 1.0e-9;

// True when the point of `terms` lies on an element or image of the block other than
// `self_slot`.
bool on_an_element(const PointTerms &terms, int32_t self_slot) {
    const double eps2 = kOnElement * kOnElement;
    int32_t on = 0;  // counted rather than searched, so that the loop vectorises
    for (int32_t k = 0; k < terms.slot_count; ++k) {
        const double h2 = terms.h[k] * terms.h[k];
        const double u1 = terms.u1[k], u2 = terms.u2[k];
        const double length2 = (u1 - u2) * (u1 - u2);
        const bool near_end = std::fmin(h2 + u1 * u1, h2 + u2 * u2) <= eps2 * length2;
        const bool on_line = h2 <= eps2 * length2 && u1 * u2 < 0.0;
        on += (near_end || on_line) && terms.first_slot + k != self_slot;
    }
    return on > 0;
}

// The self slot of a point in `block`, or kNoSlot.
int32_t block_self_slot(const ImageTable &images, ElementBlock block, int32_t self_element) {
    if (self_element < block.first || self_element >= block.last) return kNoSlot;
    return own_slot(images, self_element);
}

// The points' sums, as the group's first update sets them: the field stresses, no displacement.
template <typename Real>
void start_sums(int32_t count, const PointRequest<Real> *points, PointSums<Real> *sums) {
    for (int32_t p = 0; p < count; ++p) {
        sums[p] = PointSums<Real>{points[p].a, points[p].b, points[p].t, 0, 0, 1};
    }
}
}  // namespace

template <typename Real>
void add_block_to_points(const SolvedBoundary<Real> &boundary, ElementBlock block, int32_t count,
                         const PointRequest<Real> *points, PointSums<Real> *sums,
                         bool displacements) {
    const ImageTable &images = *boundary.images;
    PointTerms terms[kPointGroup];
    Real xx_s[kBlockElements], xx_n[kBlockElements], yy_s[kBlockElements];
    Real yy_n[kBlockElements], xy_s[kBlockElements], xy_n[kBlockElements];
    const InfluenceRows<Real> rows = {xx_s, xx_n, yy_s, yy_n, xy_s, xy_n};
    int32_t live = 0;
    int32_t live_index[kPointGroup];
    int32_t self_slots[kPointGroup];
    Real disp_x[kPointGroup], disp_y[kPointGroup];
    for (int32_t p = 0; p < count; ++p) {
        const PointRequest<Real> &point = points[p];
        PointSums<Real> &sum = sums[p];
        if (sum.finite == 0) continue;
        if (images.ground.present && point.y > images.ground.elevation) {
            sum.finite = 0;  // in the air, where no kernel holds
            continue;
        }
        const int32_t self = block_self_slot(images, block, point.self_element);
        if (point_terms(images, block, point.x, point.y, &terms[live]) != kNoSlot ||
            on_an_element(terms[live], self)) {
            sum.finite = 0;
            continue;
        }
        point_influence(images, boundary.constants, terms[live], point.rc, point.rs, self, rows);
        induced_stress_sums(rows, block, boundary.load_shear, boundary.load_normal, &sum.a, &sum.b,
                            &sum.t);
        self_slots[live] = self;
        disp_x[live] = sum.disp_x;
        disp_y[live] = sum.disp_y;
        live_index[live++] = p;
    }
    if (live == 0 || !displacements) return;
    point_displacements_of(images, boundary.constants, live, terms, self_slots, boundary.load_shear,
                           boundary.load_normal, disp_x, disp_y);
    for (int32_t n = 0; n < live; ++n) {
        sums[live_index[n]].disp_x = disp_x[n];
        sums[live_index[n]].disp_y = disp_y[n];
    }
}

template <typename Real>
void evaluate_points(const SolvedBoundary<Real> &boundary, int32_t count,
                     const PointRequest<Real> *points, PointSums<Real> *sums, int32_t threads) {
    // Each point's values depend on that point alone, so any split gives the same results; the
    // threads take chunks in turn, so that a slower core simply takes fewer.
    const int64_t chunks = (count + kPointsPerChunk - 1) / kPointsPerChunk;
    parallel_for(chunks, threads, [&](int64_t chunk) {
        const int32_t first = static_cast<int32_t>(chunk) * kPointsPerChunk;
        const int32_t last = std::min(count, first + kPointsPerChunk);
        for (int32_t i = first; i < last; i += kPointGroup) {
            const int32_t count_here = std::min(kPointGroup, last - i);
            start_sums(count_here, points + i, sums + i);
            const int32_t blocks = block_count(boundary.images->element_count);
            for (int32_t k = 0; k < blocks; ++k) {
                add_block_to_points(boundary, element_block(k, boundary.images->element_count),
                                    count_here, points + i, sums + i);
            }
        }
    });
}

template void add_block_to_points<double>(const SolvedBoundary<double> &, ElementBlock, int32_t,
                                          const PointRequest<double> *, PointSums<double> *, bool);
template void evaluate_points<float>(const SolvedBoundary<float> &, int32_t,
                                     const PointRequest<float> *, PointSums<float> *, int32_t);
template void evaluate_points<double>(const SolvedBoundary<double> &, int32_t,
                                      const PointRequest<double> *, PointSums<double> *, int32_t);
