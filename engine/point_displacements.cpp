// point_displacements.cpp: displacements at the result points straight from the loads and images
#include <cmath>

#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"

namespace {
// Height above its own element at which a pass-0 point takes the kernel's one-sided values.
constexpr double kSelfHeight = 1.0e-4;
}  // namespace

void point_displacements() {
    collect_images();
    const double k3 = control.three_minus_four_nu;
    const double kd = control.disp_kernel;
    const bool boundary_pass = control.pass_no == 0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        const double x = model.point_x[i];
        const double y = model.point_y[i];
        // 32-bit running sums, stored after every update.
        float ux = 0.0f;
        float uy = 0.0f;
        for (int32_t j = 0; j < control.source_count; ++j) {
            const double ls = model.load_shear[j];
            const double ln = model.load_normal[j];
            for (int32_t n = 0; n < images.image_count; ++n) {
                const ElementImage &image = images.image[j][n];
                double h, u1, u2;
                local_coordinates(image, x, y, &h, &u1, &u2);
                if (boundary_pass && i == j && image.is_original) h = kSelfHeight;
                const double q1 = h * h + u1 * u1;
                const double q2 = h * h + u2 * u2;
                if (q1 == 0.0 || q2 == 0.0) stop_on_end_point(i, j, image.is_original);
                const double log_rho1 = 0.5 * std::log(q1);  // ln rho = ln(q) / 2
                const double log_rho2 = 0.5 * std::log(q2);
                const double e = -(log_rho2 - log_rho1) * h;
                const double w = -std::atan2((u2 - u1) * h, h * h + u1 * u2) * h;
                const double v = (u1 * log_rho1 - u2 * log_rho2 + u2 - u1 + w) * k3;
                const double dt = (e * ln * image.p - (v + w) * ls) * kd;  // along (c, -s)
                const double dn = (e * ls - (v - u2 + u1 - w) * ln * image.p) * kd;  // along (s, c)
                ux = static_cast<float>(ux - (dt * image.c + dn * image.s));
                uy = static_cast<float>(uy + (dt * image.s - dn * image.c));
            }
        }
        model.disp_x[i] = ux;
        model.disp_y[i] = uy;
    }
}
