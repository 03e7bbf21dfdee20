// influence.cpp: stresses at every result point from unit loads on every element and its images
#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"
#include "engine/image_terms.h"

namespace {
// Contributions of every image slot of one row to the six sums of its element's entry.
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

SlotContributions slot;

// Kernel of slot k from th, g1, g2, lg, rotated by cc, ss, into the slot arrays; nu_k is
// k = 2 (1 - nu).
inline void set_contributions(int32_t k, double th, double g1, double g2, double lg, double cc,
                              double ss, double p, double nu_k) {
    const double k1 = 1.0 - nu_k;
    slot.ap[k] = lg;
    slot.aq[k] = th * p;
    slot.bp[k] = (lg * nu_k + g2) * cc + (g1 - th * nu_k) * ss;
    slot.bq[k] = ((k1 * th - g1) * cc + (k1 * lg + g2) * ss) * p;
    slot.cp[k] = (lg * nu_k + g2) * ss - (g1 - th * nu_k) * cc;
    slot.cq[k] = ((k1 * th - g1) * ss - (k1 * lg + g2) * cc) * p;
}

// The contributions of every slot at result point i, in the frame (rc, rs).
void row_contributions(int32_t i, double rc, double rs, double nu_k) {
    const double *angle = image_terms.angle[i];
    const double *log_q1 = image_terms.log_q1[i];
    const double *log_q2 = image_terms.log_q2[i];
    for (int32_t k = 0; k < images.slot_count; ++k) {
        const double h = image_row.h[k];
        const double u1 = image_row.u1[k];
        const double u2 = image_row.u2[k];
        const double inv_q1 = 1.0 / (h * h + u1 * u1);
        const double inv_q2 = 1.0 / (h * h + u2 * u2);
        const double th = 2.0 * angle[k];  // twice the angle subtended
        const double g1 = 2.0 * h * (u1 * inv_q1 - u2 * inv_q2);
        const double g2 = (h * h - u1 * u1) * inv_q1 - (h * h - u2 * u2) * inv_q2;
        const double lg = log_q1[k] - log_q2[k];  // ln(q1 / q2)
        const double cc = 2.0 * (images.c2_half[k] * rc + rs * images.sc[k]);
        const double ss = 2.0 * (images.c2_half[k] * rs - rc * images.sc[k]);
        set_contributions(k, th, g1, g2, lg, cc, ss, images.p[k], nu_k);
    }
}
}  // namespace

void build_influence() {
    collect_images();
    forget_image_terms();
    const double k = control.two_one_minus_nu;
    const double kernel_factor = control.stress_kernel;
    const bool boundary_pass = control.pass_no == 0;
    double rc = 1.0;
    double rs = 0.0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        fill_image_row(model.point_x[i], model.point_y[i]);
        compute_row_terms(i);
        if (boundary_pass) {  // pass 0 works in the frame of the point's own element
            const double nx = model.norm_x[i];
            const double ny = model.norm_y[i];
            rc = 2.0 * ny * ny - 1.0;
            rs = 2.0 * nx * ny;
        }
        row_contributions(i, rc, rs, k);
        if (boundary_pass && i < control.source_count && images.image_count > 0) {
            // Limit at the element's own midpoint, approached from the material side.
            set_contributions(own_slot(i), 2.0 * control.pi, 0.0, 0.0, 0.0, 1.0, 0.0, 1.0, k);
        }
        for (int32_t j = 0; j < control.source_count; ++j) {
            double ap = 0.0, aq = 0.0, bp = 0.0, bq = 0.0, cp = 0.0, cq = 0.0;
            const int32_t first = own_slot(j);
            for (int32_t n = first; n < first + images.image_count; ++n) {
                ap += slot.ap[n];
                aq += slot.aq[n];
                bp += slot.bp[n];
                bq += slot.bq[n];
                cp += slot.cp[n];
                cq += slot.cq[n];
            }
            model.infl_xx_s[i][j] = static_cast<float>((ap + bp) * kernel_factor);
            model.infl_xx_n[i][j] = static_cast<float>((aq + bq) * kernel_factor);
            model.infl_yy_s[i][j] = static_cast<float>((ap - bp) * kernel_factor);
            model.infl_yy_n[i][j] = static_cast<float>((aq - bq) * kernel_factor);
            model.infl_xy_s[i][j] = static_cast<float>(cp * kernel_factor);
            model.infl_xy_n[i][j] = static_cast<float>(cq * kernel_factor);
        }
    }
    record_image_term_inputs();
}
