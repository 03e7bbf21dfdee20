// point_kernels.cpp: the stress and displacement kernels of one point against a block of elements
#include "engine/point_kernels.h"

#include <type_traits>

#include "engine/ground_kernels.h"
#include "engine/slot_math.h"
#include "engine/vector_clones.h"

namespace {
// Height above its own element at which a point on it takes the kernel's one-sided values. roka
// lifts by an absolute 1e-4 length units; the modern path by 1e-4 of the element's length, so
// that a model's displacements scale with its unit exactly, whatever the unit.
constexpr double kSelfHeight = 1.0e-4;

// The lift of a point above its own element of the given length, for results stored in Real.
template <typename Real>
double self_height(double length) {
    if constexpr (std::is_same_v<Real, float>) {
        return kSelfHeight;
    } else {
        return kSelfHeight * length;
    }
}

// Contributions of every image slot of a block at one point to the six sums of its element.
struct alignas(64) SlotContributions {
    // ln(q1 / q2), summed into Ap.
    double ap[kBlockSlots];
    // th p, summed into Aq.
    double aq[kBlockSlots];
    // Shear-load part rotated into the frame, summed into Bp.
    double bp[kBlockSlots];
    // Normal-load part rotated into the frame, summed into Bq.
    double bq[kBlockSlots];
    // Shear-load shear part, summed into Cp.
    double cp[kBlockSlots];
    // Normal-load shear part, summed into Cq.
    double cq[kBlockSlots];
};

// The kernel of one slot (index k of the block) from th, g1, g2, lg, rotated by cc, ss, into its
// contributions; two_one_minus_nu is the material constant 2 (1 - nu).
inline void set_contributions(SlotContributions *out, int32_t k, double th, double g1, double g2,
                              double lg, double cc, double ss, double p, double two_one_minus_nu) {
    const double two_nu_minus_one = 1.0 - two_one_minus_nu;  // 1 - 2 (1 - nu)
    out->ap[k] = lg;
    out->aq[k] = th * p;
    out->bp[k] = (lg * two_one_minus_nu + g2) * cc + (g1 - th * two_one_minus_nu) * ss;
    out->bq[k] = ((two_nu_minus_one * th - g1) * cc + (two_nu_minus_one * lg + g2) * ss) * p;
    out->cp[k] = (lg * two_one_minus_nu + g2) * ss - (g1 - th * two_one_minus_nu) * cc;
    out->cq[k] = ((two_nu_minus_one * th - g1) * ss - (two_nu_minus_one * lg + g2) * cc) * p;
}

// The contributions of every slot of the block at the point, in the frame (rc, rs).
template <typename Terms>
__attribute__((always_inline)) inline void slot_contributions(const ImageTable &images,
                                                              const Terms &terms, double rc,
                                                              double rs, double two_one_minus_nu,
                                                              SlotContributions *out) {
    const double *c2_half = images.c2_half.data() + terms.first_slot;
    const double *sc = images.sc.data() + terms.first_slot;
    const double *p = images.p.data() + terms.first_slot;
    for (int32_t k = 0; k < terms.slot_count; ++k) {
        const double h = terms.h[k];
        const double u1 = terms.u1[k];
        const double u2 = terms.u2[k];
        const double inv_q1 = 1.0 / (h * h + u1 * u1);
        const double inv_q2 = 1.0 / (h * h + u2 * u2);
        const double th = 2.0 * terms.angle[k];  // twice the angle subtended
        const double g1 = 2.0 * h * (u1 * inv_q1 - u2 * inv_q2);
        const double g2 = (h * h - u1 * u1) * inv_q1 - (h * h - u2 * u2) * inv_q2;
        const double lg = terms.log_q1[k] - terms.log_q2[k];  // ln(q1 / q2)
        const double cc = 2.0 * (c2_half[k] * rc + rs * sc[k]);
        const double ss = 2.0 * (c2_half[k] * rs - rc * sc[k]);
        set_contributions(out, k, th, g1, g2, lg, cc, ss, p[k], two_one_minus_nu);
    }
}

// Displacement contribution of one slot with direction terms c, s and sign product p, x
// (subtracted from Ux) and y (added to Uy). ls and ln are the loads of the slot's element.
inline void slot_displacement(const ElasticConstants &constants, double c, double s, double p,
                              double ls, double ln, double h, double u1, double u2, double log_q1,
                              double log_q2, double angle, double *x, double *y) {
    const double k3 = constants.three_minus_four_nu;
    const double kd = constants.disp_kernel;
    const double log_rho1 = 0.5 * log_q1;  // ln rho = ln(q) / 2
    const double log_rho2 = 0.5 * log_q2;
    const double e = -(log_rho2 - log_rho1) * h;
    // -atan2((u2 - u1) h, h^2 + u1 u2) h; atan2 is odd in its first argument.
    const double w = angle * h;
    const double v = (u1 * log_rho1 - u2 * log_rho2 + u2 - u1 + w) * k3;
    const double dt = (e * ln * p - (v + w) * ls) * kd;            // along (c, -s)
    const double dn = (e * ls - (v - u2 + u1 - w) * ln * p) * kd;  // along (s, c)
    *x = dt * c + dn * s;
    *y = dt * s - dn * c;
}

// The first slot with a zero squared distance to an end: there is one only when zero_ends > 0.
int32_t first_end_slot(int32_t zero_ends, const double *q1, const double *q2, int32_t count,
                       int32_t first_slot) {
    if (zero_ends == 0) return kNoSlot;
    for (int32_t k = 0; k < count; ++k) {
        if (q1[k] == 0.0 || q2[k] == 0.0) return first_slot + k;
    }
    return kNoSlot;
}
}  // namespace

namespace {
// The local coordinates and squared distances of (x, y) against `count` image slots, and the
// arguments of their angles. Every row has its own pointer: GCC vectorises the loop only when
// it knows them apart, as it does for restricted parameters. Returns how many slots have a point
// on one of their ends, counted rather than searched so that the loop vectorises.
inline int32_t slot_coordinates(int32_t count, double x, double y, const double *__restrict start_x,
                                const double *__restrict start_y, const double *__restrict end_x,
                                const double *__restrict end_y, const double *__restrict c,
                                const double *__restrict s, double *__restrict h_row,
                                double *__restrict u1_row, double *__restrict u2_row,
                                double *__restrict q1_row, double *__restrict q2_row,
                                double *__restrict ordinate, double *__restrict abscissa) {
    int32_t zero_ends = 0;
    for (int32_t k = 0; k < count; ++k) {
        // h: distance from the image's line; u1, u2: coordinates along it from its two ends.
        const double dx1 = x - start_x[k];
        const double dy1 = y - start_y[k];
        const double h = dy1 * c[k] + dx1 * s[k];
        const double u1 = dx1 * c[k] - dy1 * s[k];
        const double u2 = (x - end_x[k]) * c[k] - (y - end_y[k]) * s[k];
        h_row[k] = h;
        u1_row[k] = u1;
        u2_row[k] = u2;
        const double q1 = h * h + u1 * u1;
        const double q2 = h * h + u2 * u2;
        zero_ends += (q1 == 0.0) | (q2 == 0.0);
        q1_row[k] = q1;
        q2_row[k] = q2;
        ordinate[k] = (u1 - u2) * h;
        abscissa[k] = h * h + u1 * u2;
    }
    return zero_ends;
}
}  // namespace

template <typename Terms>
ROKA_VECTOR_CLONES int32_t point_terms(const ImageTable &images, ElementBlock block, double x,
                                       double y, Terms *terms) {
    const int32_t first_slot = block.first * images.image_count;
    const int32_t count = (block.last - block.first) * images.image_count;
    terms->first_slot = first_slot;
    terms->slot_count = count;
    terms->x = x;
    terms->y = y;
    double ordinate[kBlockSlots];
    double abscissa[kBlockSlots];
    const int32_t zero_ends = slot_coordinates(
        count, x, y, images.start_x.data() + first_slot, images.start_y.data() + first_slot,
        images.end_x.data() + first_slot, images.end_y.data() + first_slot,
        images.c.data() + first_slot, images.s.data() + first_slot, terms->h, terms->u1, terms->u2,
        terms->log_q1, terms->log_q2, ordinate, abscissa);
    const int32_t end_slot =
        first_end_slot(zero_ends, terms->log_q1, terms->log_q2, count, first_slot);
    slot_logs(count, terms->log_q1);
    slot_logs(count, terms->log_q2);
    slot_angles(count, ordinate, abscissa, terms->angle);
    return end_slot;
}

template <typename Real, typename Terms>
ROKA_VECTOR_CLONES void point_influence(const ImageTable &images, const ElasticConstants &constants,
                                        const Terms &terms, double rc, double rs, int32_t self_slot,
                                        const InfluenceRows<Real> &rows) {
    const double two_one_minus_nu = constants.two_one_minus_nu;
    const double kernel_factor = constants.stress_kernel;
    SlotContributions slots;
    slot_contributions(images, terms, rc, rs, two_one_minus_nu, &slots);
    if (self_slot != kNoSlot) {
        // Limit at the element's own midpoint, approached from the material side.
        set_contributions(&slots, self_slot - terms.first_slot, 2.0 * constants.pi, 0.0, 0.0, 0.0,
                          1.0, 0.0, 1.0, two_one_minus_nu);
    }
    const int32_t image_count = images.image_count;
    const int32_t elements = terms.slot_count / image_count;
    for (int32_t e = 0; e < elements; ++e) {
        double ap = 0.0, aq = 0.0, bp = 0.0, bq = 0.0, cp = 0.0, cq = 0.0;
        const int32_t first = e * image_count;
        for (int32_t n = first; n < first + image_count; ++n) {
            ap += slots.ap[n];
            aq += slots.aq[n];
            bp += slots.bp[n];
            bq += slots.bq[n];
            cp += slots.cp[n];
            cq += slots.cq[n];
        }
        rows.xx_s[e] = static_cast<Real>((ap + bp) * kernel_factor);
        rows.xx_n[e] = static_cast<Real>((aq + bq) * kernel_factor);
        rows.yy_s[e] = static_cast<Real>((ap - bp) * kernel_factor);
        rows.yy_n[e] = static_cast<Real>((aq - bq) * kernel_factor);
        rows.xy_s[e] = static_cast<Real>(cp * kernel_factor);
        rows.xy_n[e] = static_cast<Real>(cq * kernel_factor);
    }
    if (images.ground.present) add_ground_influence(images, constants, terms, rc, rs, rows);
}

template <typename Real>
void induced_stress_sums(const InfluenceRows<Real> &rows, ElementBlock block,
                         const Real *load_shear, const Real *load_normal, Real *a, Real *b,
                         Real *t) {
    Real sum_a = *a;
    Real sum_b = *b;
    Real sum_t = *t;
    for (int32_t j = block.first; j < block.last; ++j) {
        const int32_t e = j - block.first;
        const double ls = load_shear[j];
        const double ln = load_normal[j];
        sum_b = static_cast<Real>(sum_b - (ls * rows.yy_s[e] + ln * rows.yy_n[e]));
        sum_a = static_cast<Real>(sum_a - (rows.xx_s[e] * ls + rows.xx_n[e] * ln));
        sum_t = static_cast<Real>(sum_t - (rows.xy_s[e] * ls + rows.xy_n[e] * ln));
    }
    *a = sum_a;
    *b = sum_b;
    *t = sum_t;
}

namespace {
// Length of a row of the points' displacement contributions: a block's slots and a cache line
// more. GCC vectorises the loop that adds the rows of the four points side by side only when the
// rows are not a power of two apart; without it the running sums go through memory.
constexpr int32_t kContributionRow = kBlockSlots + 8;

// The loads of the element of every slot of the block, shear and normal (entry k: slot
// first_slot + k), so that the points' slot loops run over the block's slots in one go.
template <typename Real, typename Terms>
void slot_loads(const ImageTable &images, const Terms &terms, const Real *load_shear,
                const Real *load_normal, double *shear, double *normal) {
    const int32_t image_count = images.image_count;
    const int32_t first_element = terms.first_slot / image_count;
    const int32_t elements = terms.slot_count / image_count;
    for (int32_t e = 0; e < elements; ++e) {
        for (int32_t k = e * image_count; k < (e + 1) * image_count; ++k) {
            shear[k] = load_shear[first_element + e];
            normal[k] = load_normal[first_element + e];
        }
    }
}

// The displacement contributions of every slot of the block at one point, x and y (entry k:
// slot first_slot + k), from the slots' loads ls and ln.
template <typename Real, typename Terms>
__attribute__((always_inline)) inline void slot_displacements(const ImageTable &images,
                                                              const ElasticConstants &constants,
                                                              const Terms &terms, int32_t self_slot,
                                                              const double *ls, const double *ln,
                                                              double *x, double *y) {
    const double *c = images.c.data() + terms.first_slot;
    const double *s = images.s.data() + terms.first_slot;
    const double *p = images.p.data() + terms.first_slot;
    for (int32_t k = 0; k < terms.slot_count; ++k) {
        slot_displacement(constants, c[k], s[k], p[k], ls[k], ln[k], terms.h[k], terms.u1[k],
                          terms.u2[k], terms.log_q1[k], terms.log_q2[k], terms.angle[k], &x[k],
                          &y[k]);
    }
    if (self_slot == kNoSlot) return;
    const int32_t k = self_slot - terms.first_slot;
    // The same coordinates along the element, the point lifted just above it; u1 - u2 is the
    // element's length.
    const double u1 = terms.u1[k];
    const double u2 = terms.u2[k];
    const double h = self_height<Real>(u1 - u2);
    double log_q1 = h * h + u1 * u1;
    double log_q2 = h * h + u2 * u2;
    const double ordinate = (u1 - u2) * h;
    const double abscissa = h * h + u1 * u2;
    double angle;
    slot_logs(1, &log_q1);
    slot_logs(1, &log_q2);
    slot_angles(1, &ordinate, &abscissa, &angle);
    slot_displacement(constants, images.c[self_slot], images.s[self_slot], images.p[self_slot],
                      ls[k], ln[k], h, u1, u2, log_q1, log_q2, angle, &x[k], &y[k]);
}
}  // namespace

template <typename Real, typename Terms>
ROKA_VECTOR_CLONES void point_displacements_of(const ImageTable &images,
                                               const ElasticConstants &constants, int32_t count,
                                               const Terms *terms, const int32_t *self_slots,
                                               const Real *load_shear, const Real *load_normal,
                                               Real *disp_x, Real *disp_y) {
    // Every point of the group meets the same block.
    const int32_t slots = terms[0].slot_count;
    double ls[kBlockSlots];
    double ln[kBlockSlots];
    slot_loads(images, terms[0], load_shear, load_normal, ls, ln);
    double x[kPointGroup][kContributionRow];
    double y[kPointGroup][kContributionRow];
    for (int32_t p = 0; p < count; ++p) {
        slot_displacements<Real>(images, constants, terms[p], self_slots[p], ls, ln, x[p], y[p]);
    }
    for (int32_t p = count; p < kPointGroup; ++p) {  // a short group sums zeros in the rest
        for (int32_t k = 0; k < slots; ++k) x[p][k] = y[p][k] = 0.0;
    }
    // Running sums stored after every update; each point's sums are a chain of their own, so
    // the points' chains run side by side.
    Real ux[kPointGroup] = {};
    Real uy[kPointGroup] = {};
    for (int32_t p = 0; p < count; ++p) {
        ux[p] = disp_x[p];
        uy[p] = disp_y[p];
    }
    for (int32_t k = 0; k < slots; ++k) {
        for (int32_t p = 0; p < kPointGroup; ++p) {
            ux[p] = static_cast<Real>(ux[p] - x[p][k]);
            uy[p] = static_cast<Real>(uy[p] + y[p][k]);
        }
    }
    if (images.ground.present) {
        add_ground_displacements(images, constants, count, terms, load_shear, load_normal, ux, uy);
    }
    for (int32_t p = 0; p < count; ++p) {
        disp_x[p] = ux[p];
        disp_y[p] = uy[p];
    }
}

// The two precisions: roka's 32-bit results and sums, and the modern path's 64-bit ones; the
// terms against any block, and those against a whole small model.
template int32_t point_terms<PointTerms>(const ImageTable &, ElementBlock, double, double,
                                         PointTerms *);
template int32_t point_terms<WholeModelTerms>(const ImageTable &, ElementBlock, double, double,
                                              WholeModelTerms *);
#define ROKA_KERNELS_FOR(Real, Terms)                                                          \
    template void point_influence<Real, Terms>(const ImageTable &, const ElasticConstants &,   \
                                               const Terms &, double, double, int32_t,         \
                                               const InfluenceRows<Real> &);                   \
    template void point_displacements_of<Real, Terms>(                                         \
        const ImageTable &, const ElasticConstants &, int32_t, const Terms *, const int32_t *, \
        const Real *, const Real *, Real *, Real *);
ROKA_KERNELS_FOR(float, PointTerms)
ROKA_KERNELS_FOR(double, PointTerms)
ROKA_KERNELS_FOR(float, WholeModelTerms)
template void induced_stress_sums<float>(const InfluenceRows<float> &, ElementBlock, const float *,
                                         const float *, float *, float *, float *);
template void induced_stress_sums<double>(const InfluenceRows<double> &, ElementBlock,
                                          const double *, const double *, double *, double *,
                                          double *);
