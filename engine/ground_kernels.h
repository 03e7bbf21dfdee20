// ground_kernels.h: the complement that frees a horizontal ground surface, added to the kernels of
// the full plane
//
// With a ground surface every slot's kernel is the half-plane's (Melan's solution integrated over
// the constant element): the full plane's plus a complement. In coordinates with the surface on
// y = 0 and the rock below, f~(z) = conj(f(conj z)), the full plane's potentials phi0, psi0 of a
// slot (fmm_expansions.h) are completed by
//   phi1(z) = -z phi0~'(z) - psi0~(z),   psi1(z) = -phi0~(z) - z phi1'(z),
// so that phi + z conj(phi') + conj(psi), the resultant force along the surface, vanishes there.
// The complement's singularities lie at the slot's mirror above the surface, so it is smooth in
// the rock and is integrated over the element in closed form; it does not depend on the origin
// along the surface, which each evaluation takes at its own point (or box centre) so that survey
// coordinates lose no digits.
//
// Datum of the displacements: the complement's logarithms, as the full plane's, take distances in
// the model's length unit. Under a net load a half-plane's displacements grow as the logarithm of
// the distance, so one point's value depends on that datum; differences between points (a
// settlement trough) do not.
#pragma once

#include <cstdint>

#include "engine/fmm_expansions.h"
#include "engine/point_evaluation.h"
#include "engine/point_kernels.h"

// The force per length of a slot's loads ls and ln, the normal-type along the slot's normal
// (s, c), the shear-type along the slot mirrored with it (sign product p).
inline Complex slot_force(double c, double s, double p, double ls, double ln) {
    return {ls * p * c + ln * s, -ls * p * s + ln * c};
}

// Adds the complements of the block's slots to the influence rows that point_influence wrote
// for the point of `terms`, in the frame (rc, rs).
template <typename Real, typename Terms>
void add_ground_influence(const ImageTable &images, const ElasticConstants &constants,
                          const Terms &terms, double rc, double rs,
                          const InfluenceRows<Real> &rows);

// Adds the complements' displacements of the block's slots to the running sums of `count`
// points with terms[p], for the elements' loads.
template <typename Real, typename Terms>
void add_ground_displacements(const ImageTable &images, const ElasticConstants &constants,
                              int32_t count, const Terms *terms, const Real *load_shear,
                              const Real *load_normal, Real *disp_x, Real *disp_y);

// Adds the complements of the slots of `block` (of a table of one image per element, whose loads
// are per slot) under the surface at `elevation` to the sums of `count` points, as the fast
// evaluation's near field does; without `displacements` those stay as they are. A point above
// the surface is marked as not finite.
void add_ground_block(const ImageTable &slots, double elevation, const ElasticConstants &constants,
                      ElementBlock block, int32_t count, const PointRequest<double> *points,
                      const double *slot_shear, const double *slot_normal, bool displacements,
                      PointSums<double> *sums);

// Adds a field (the series' or a complement's) to a point's sums, its stresses turned into the
// point's frame (rc, rs).
void add_field_in_frame(const ExpansionRules::Field &field, double rc, double rs,
                        PointSums<double> *sum);
