// point_kernels.cpp: the stress and displacement kernels of one field point against every image
#include "engine/point_kernels.h"

#include "analysis/model_arrays.h"
#include "engine/slot_math.h"
#include "engine/vector_clones.h"

PointTerms pass_terms[kMaxElements];

namespace {
// Height above its own element at which a pass-0 point takes the kernel's one-sided values.
constexpr double kSelfHeight = 1.0e-4;

// Contributions of every image slot of one point to the six sums of its element's entry.
struct SlotContributions {
    // ln(q1 / q2), summed into Ap.
    double ap[kMaxImageSlots];
    // th p, summed into Aq.
    double aq[kMaxImageSlots];
    // Shear-load part rotated into the frame, summed into Bp.
    double bp[kMaxImageSlots];
    // Normal-load part rotated into the frame, summed into Bq.
    double bq[kMaxImageSlots];
    // Shear-load shear part, summed into Cp.
    double cp[kMaxImageSlots];
    // Normal-load shear part, summed into Cq.
    double cq[kMaxImageSlots];
};

// The kernel of one slot from th, g1, g2, lg, rotated by cc, ss, into its contributions;
// two_one_minus_nu is the material constant 2 (1 - nu).
inline void set_contributions(SlotContributions *out, int32_t slot, double th, double g1, double g2,
                              double lg, double cc, double ss, double p, double two_one_minus_nu) {
    const double two_nu_minus_one = 1.0 - two_one_minus_nu;  // 1 - 2 (1 - nu)
    out->ap[slot] = lg;
    out->aq[slot] = th * p;
    out->bp[slot] = (lg * two_one_minus_nu + g2) * cc + (g1 - th * two_one_minus_nu) * ss;
    out->bq[slot] = ((two_nu_minus_one * th - g1) * cc + (two_nu_minus_one * lg + g2) * ss) * p;
    out->cp[slot] = (lg * two_one_minus_nu + g2) * ss - (g1 - th * two_one_minus_nu) * cc;
    out->cq[slot] = ((two_nu_minus_one * th - g1) * ss - (two_nu_minus_one * lg + g2) * cc) * p;
}

// The contributions of every slot at the point, in the frame (rc, rs).
__attribute__((always_inline)) inline void slot_contributions(const PointTerms &terms, double rc,
                                                              double rs, double two_one_minus_nu,
                                                              SlotContributions *out) {
    for (int32_t slot = 0; slot < images.slot_count; ++slot) {
        const double h = terms.h[slot];
        const double u1 = terms.u1[slot];
        const double u2 = terms.u2[slot];
        const double inv_q1 = 1.0 / (h * h + u1 * u1);
        const double inv_q2 = 1.0 / (h * h + u2 * u2);
        const double th = 2.0 * terms.angle[slot];  // twice the angle subtended
        const double g1 = 2.0 * h * (u1 * inv_q1 - u2 * inv_q2);
        const double g2 = (h * h - u1 * u1) * inv_q1 - (h * h - u2 * u2) * inv_q2;
        const double lg = terms.log_q1[slot] - terms.log_q2[slot];  // ln(q1 / q2)
        const double cc = 2.0 * (images.c2_half[slot] * rc + rs * images.sc[slot]);
        const double ss = 2.0 * (images.c2_half[slot] * rs - rc * images.sc[slot]);
        set_contributions(out, slot, th, g1, g2, lg, cc, ss, images.p[slot], two_one_minus_nu);
    }
}

// Displacement contribution of one slot, x (subtracted from Ux) and y (added to Uy).
// ls and ln are the loads of the slot's element.
inline void slot_displacement(int32_t slot, double ls, double ln, double h, double u1, double u2,
                              double log_q1, double log_q2, double angle, double *x, double *y) {
    const double k3 = control.three_minus_four_nu;
    const double kd = control.disp_kernel;
    const double p = images.p[slot];
    const double log_rho1 = 0.5 * log_q1;  // ln rho = ln(q) / 2
    const double log_rho2 = 0.5 * log_q2;
    const double e = -(log_rho2 - log_rho1) * h;
    // -atan2((u2 - u1) h, h^2 + u1 u2) h; atan2 is odd in its first argument.
    const double w = angle * h;
    const double v = (u1 * log_rho1 - u2 * log_rho2 + u2 - u1 + w) * k3;
    const double dt = (e * ln * p - (v + w) * ls) * kd;            // along (c, -s)
    const double dn = (e * ls - (v - u2 + u1 - w) * ln * p) * kd;  // along (s, c)
    *x = dt * images.c[slot] + dn * images.s[slot];
    *y = dt * images.s[slot] - dn * images.c[slot];
}
}  // namespace

InfluenceRows influence_rows(int32_t i) {
    return {model.infl_xx_s[i], model.infl_xx_n[i], model.infl_yy_s[i],
            model.infl_yy_n[i], model.infl_xy_s[i], model.infl_xy_n[i]};
}

int32_t self_slot(int32_t i) {
    const bool on_own_element =
        control.pass_no == 0 && i < control.source_count && images.image_count > 0;
    return on_own_element ? own_slot(i) : kNoSlot;
}

namespace {
// The first slot with a zero squared distance to an end: there is one only when zero_ends > 0.
int32_t first_end_slot(int32_t zero_ends, const PointTerms &terms) {
    if (zero_ends == 0) return kNoSlot;
    for (int32_t slot = 0; slot < images.slot_count; ++slot) {
        if (terms.log_q1[slot] == 0.0 || terms.log_q2[slot] == 0.0) return slot;
    }
    return kNoSlot;
}
}  // namespace

ROKA_VECTOR_CLONES int32_t point_terms(double x, double y, PointTerms *terms) {
    double ordinate[kMaxImageSlots];
    double abscissa[kMaxImageSlots];
    int32_t zero_ends = 0;  // counted rather than searched, so that the loop vectorises
    for (int32_t slot = 0; slot < images.slot_count; ++slot) {
        double h, u1, u2;
        local_coordinates(slot, x, y, &h, &u1, &u2);
        terms->h[slot] = h;
        terms->u1[slot] = u1;
        terms->u2[slot] = u2;
        const double q1 = h * h + u1 * u1;
        const double q2 = h * h + u2 * u2;
        zero_ends += (q1 == 0.0) | (q2 == 0.0);
        terms->log_q1[slot] = q1;
        terms->log_q2[slot] = q2;
        ordinate[slot] = (u1 - u2) * h;
        abscissa[slot] = h * h + u1 * u2;
    }
    const int32_t end_slot = first_end_slot(zero_ends, *terms);
    slot_logs(images.slot_count, terms->log_q1);
    slot_logs(images.slot_count, terms->log_q2);
    slot_angles(images.slot_count, ordinate, abscissa, terms->angle);
    return end_slot;
}

ROKA_VECTOR_CLONES void point_influence(const PointTerms &terms, double rc, double rs,
                                        int32_t self_slot, const InfluenceRows &rows) {
    const double two_one_minus_nu = control.two_one_minus_nu;
    const double kernel_factor = control.stress_kernel;
    SlotContributions slots;
    slot_contributions(terms, rc, rs, two_one_minus_nu, &slots);
    if (self_slot != kNoSlot) {
        // Limit at the element's own midpoint, approached from the material side.
        set_contributions(&slots, self_slot, 2.0 * control.pi, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0,
                          two_one_minus_nu);
    }
    for (int32_t j = 0; j < control.source_count; ++j) {
        double ap = 0.0, aq = 0.0, bp = 0.0, bq = 0.0, cp = 0.0, cq = 0.0;
        const int32_t first = own_slot(j);
        for (int32_t n = first; n < first + images.image_count; ++n) {
            ap += slots.ap[n];
            aq += slots.aq[n];
            bp += slots.bp[n];
            bq += slots.bq[n];
            cp += slots.cp[n];
            cq += slots.cq[n];
        }
        rows.xx_s[j] = static_cast<float>((ap + bp) * kernel_factor);
        rows.xx_n[j] = static_cast<float>((aq + bq) * kernel_factor);
        rows.yy_s[j] = static_cast<float>((ap - bp) * kernel_factor);
        rows.yy_n[j] = static_cast<float>((aq - bq) * kernel_factor);
        rows.xy_s[j] = static_cast<float>(cp * kernel_factor);
        rows.xy_n[j] = static_cast<float>(cq * kernel_factor);
    }
}

void induced_stress_sums(const InfluenceRows &rows, float *a, float *b, float *t) {
    float sum_a = *a;
    float sum_b = *b;
    float sum_t = *t;
    for (int32_t j = 0; j < control.source_count; ++j) {
        const double ls = model.load_shear[j];
        const double ln = model.load_normal[j];
        sum_b = static_cast<float>(sum_b - (ls * rows.yy_s[j] + ln * rows.yy_n[j]));
        sum_a = static_cast<float>(sum_a - (rows.xx_s[j] * ls + rows.xx_n[j] * ln));
        sum_t = static_cast<float>(sum_t - (rows.xy_s[j] * ls + rows.xy_n[j] * ln));
    }
    *a = sum_a;
    *b = sum_b;
    *t = sum_t;
}

namespace {
// The displacement contributions of every slot at one point, x and y.
__attribute__((always_inline)) inline void slot_displacements(const PointTerms &terms,
                                                              int32_t self_slot, double *x,
                                                              double *y) {
    for (int32_t j = 0; j < control.source_count; ++j) {
        const double ls = model.load_shear[j];
        const double ln = model.load_normal[j];
        const int32_t first = own_slot(j);
        for (int32_t slot = first; slot < first + images.image_count; ++slot) {
            slot_displacement(slot, ls, ln, terms.h[slot], terms.u1[slot], terms.u2[slot],
                              terms.log_q1[slot], terms.log_q2[slot], terms.angle[slot], &x[slot],
                              &y[slot]);
        }
    }
    if (self_slot == kNoSlot) return;
    const double ls = model.load_shear[self_slot / images.image_count];
    const double ln = model.load_normal[self_slot / images.image_count];
    // The same coordinates along the element, the point lifted to kSelfHeight above it.
    const double h = kSelfHeight;
    const double u1 = terms.u1[self_slot];
    const double u2 = terms.u2[self_slot];
    double log_q1 = h * h + u1 * u1;
    double log_q2 = h * h + u2 * u2;
    const double ordinate = (u1 - u2) * h;
    const double abscissa = h * h + u1 * u2;
    double angle;
    slot_logs(1, &log_q1);
    slot_logs(1, &log_q2);
    slot_angles(1, &ordinate, &abscissa, &angle);
    slot_displacement(self_slot, ls, ln, h, u1, u2, log_q1, log_q2, angle, &x[self_slot],
                      &y[self_slot]);
}
}  // namespace

ROKA_VECTOR_CLONES void point_displacements_of(int32_t count, const PointTerms *terms,
                                               const int32_t *self_slots, float *disp_x,
                                               float *disp_y) {
    double x[kPointGroup][kMaxImageSlots];
    double y[kPointGroup][kMaxImageSlots];
    for (int32_t p = 0; p < count; ++p) slot_displacements(terms[p], self_slots[p], x[p], y[p]);
    for (int32_t p = count; p < kPointGroup; ++p) {  // a short group sums zeros in the rest
        for (int32_t slot = 0; slot < images.slot_count; ++slot) x[p][slot] = y[p][slot] = 0.0;
    }
    // 32-bit running sums, stored after every update; each point's sums are a chain of their own,
    // so the points' chains run side by side.
    float ux[kPointGroup] = {};
    float uy[kPointGroup] = {};
    for (int32_t slot = 0; slot < images.slot_count; ++slot) {
        for (int32_t p = 0; p < kPointGroup; ++p) {
            ux[p] = static_cast<float>(ux[p] - x[p][slot]);
            uy[p] = static_cast<float>(uy[p] + y[p][slot]);
        }
    }
    for (int32_t p = 0; p < count; ++p) {
        disp_x[p] = ux[p];
        disp_y[p] = uy[p];
    }
}
