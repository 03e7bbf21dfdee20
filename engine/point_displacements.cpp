// point_displacements.cpp: displacements at the result points straight from the loads and images
#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"
#include "engine/image_terms.h"

namespace {
// Height above its own element at which a pass-0 point takes the kernel's one-sided values.
constexpr double kSelfHeight = 1.0e-4;

// Displacement contributions of every image slot at one result point, x and y.
struct SlotDisplacements {
    // dt c + dn s of the slot, subtracted from Ux.
    double x[kMaxImageSlots];
    // dt s - dn c of the slot, added to Uy.
    double y[kMaxImageSlots];
    // Shear-type load of the slot's element.
    double load_shear[kMaxImageSlots];
    // Normal-type load of the slot's element.
    double load_normal[kMaxImageSlots];
};

SlotDisplacements slot;

// The contributions of every slot at result point i from image_row and the point's terms.
void row_displacements(int32_t i, double k3, double kd) {
    const double *angle = image_terms.angle[i];
    const double *log_q1 = image_terms.log_q1[i];
    const double *log_q2 = image_terms.log_q2[i];
    for (int32_t k = 0; k < images.slot_count; ++k) {
        const double h = image_row.h[k];
        const double u1 = image_row.u1[k];
        const double u2 = image_row.u2[k];
        const double p = images.p[k];
        const double ls = slot.load_shear[k];
        const double ln = slot.load_normal[k];
        const double log_rho1 = 0.5 * log_q1[k];  // ln rho = ln(q) / 2
        const double log_rho2 = 0.5 * log_q2[k];
        const double e = -(log_rho2 - log_rho1) * h;
        // -atan2((u2 - u1) h, h^2 + u1 u2) h; atan2 is odd in its first argument.
        const double w = angle[k] * h;
        const double v = (u1 * log_rho1 - u2 * log_rho2 + u2 - u1 + w) * k3;
        const double dt = (e * ln * p - (v + w) * ls) * kd;            // along (c, -s)
        const double dn = (e * ls - (v - u2 + u1 - w) * ln * p) * kd;  // along (s, c)
        slot.x[k] = dt * images.c[k] + dn * images.s[k];
        slot.y[k] = dt * images.s[k] - dn * images.c[k];
    }
}
}  // namespace

void point_displacements() {
    collect_images();
    const double k3 = control.three_minus_four_nu;
    const double kd = control.disp_kernel;
    const bool boundary_pass = control.pass_no == 0;
    // The stress kernel of this pass may already hold the logarithms and angles of these points.
    const bool reuse_terms = image_terms_match();
    if (!reuse_terms) forget_image_terms();
    for (int32_t k = 0; k < images.slot_count; ++k) {
        slot.load_shear[k] = model.load_shear[k / images.image_count];
        slot.load_normal[k] = model.load_normal[k / images.image_count];
    }
    for (int32_t i = 0; i < control.point_count; ++i) {
        fill_image_row(model.point_x[i], model.point_y[i]);
        if (boundary_pass && i < control.source_count && images.image_count > 0) {
            image_row.h[own_slot(i)] = kSelfHeight;
            if (reuse_terms) compute_slot_terms(i, own_slot(i));
        }
        if (!reuse_terms) compute_row_terms(i);
        row_displacements(i, k3, kd);
        // 32-bit running sums, stored after every update.
        float ux = 0.0f;
        float uy = 0.0f;
        for (int32_t k = 0; k < images.slot_count; ++k) {
            ux = static_cast<float>(ux - slot.x[k]);
            uy = static_cast<float>(uy + slot.y[k]);
        }
        model.disp_x[i] = ux;
        model.disp_y[i] = uy;
    }
}
