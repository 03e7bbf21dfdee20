// point_displacements.cpp: displacements at the result points straight from the loads and images
#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"
#include "engine/image_terms.h"

namespace {
// Height above its own element at which a pass-0 point takes the kernel's one-sided values.
constexpr double kSelfHeight = 1.0e-4;
}  // namespace

void point_displacements() {
    collect_images();
    const double k3 = control.three_minus_four_nu;
    const double kd = control.disp_kernel;
    const bool boundary_pass = control.pass_no == 0;
    // The stress kernel of this pass may already hold the logarithms and angles of these points.
    const bool reuse_terms = image_terms_match();
    if (!reuse_terms) forget_image_terms();
    for (int32_t i = 0; i < control.point_count; ++i) {
        fill_image_row(model.point_x[i], model.point_y[i]);
        if (boundary_pass && i < control.source_count) {
            image_row.h[own_slot(i)] = kSelfHeight;
            if (reuse_terms) compute_slot_terms(i, own_slot(i));
        }
        if (!reuse_terms) compute_row_terms(i);
        // 32-bit running sums, stored after every update.
        float ux = 0.0f;
        float uy = 0.0f;
        for (int32_t j = 0; j < control.source_count; ++j) {
            const double ls = model.load_shear[j];
            const double ln = model.load_normal[j];
            const int32_t first = own_slot(j);
            for (int32_t k = first; k < first + images.image_count; ++k) {
                const double h = image_row.h[k];
                const double u1 = image_row.u1[k];
                const double u2 = image_row.u2[k];
                const double p = images.p[k];
                const double log_rho1 = 0.5 * image_terms.log_q1[i][k];  // ln rho = ln(q) / 2
                const double log_rho2 = 0.5 * image_terms.log_q2[i][k];
                const double e = -(log_rho2 - log_rho1) * h;
                // -atan2((u2 - u1) h, h^2 + u1 u2) h; atan2 is odd in its first argument.
                const double w = image_terms.angle[i][k] * h;
                const double v = (u1 * log_rho1 - u2 * log_rho2 + u2 - u1 + w) * k3;
                const double dt = (e * ln * p - (v + w) * ls) * kd;            // along (c, -s)
                const double dn = (e * ls - (v - u2 + u1 - w) * ln * p) * kd;  // along (s, c)
                ux = static_cast<float>(ux - (dt * images.c[k] + dn * images.s[k]));
                uy = static_cast<float>(uy + (dt * images.s[k] - dn * images.c[k]));
            }
        }
        model.disp_x[i] = ux;
        model.disp_y[i] = uy;
    }
}
