// influence.cpp: stresses at every result point from unit loads on every element and its images
#include <cmath>

#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"

namespace {
// Running sums of one matrix entry over the images of an element.
struct InfluenceSums {
    double ap, aq, bp, bq, cp, cq;
};

// Kernel values of one image at one point, rotated into the point's evaluation frame.
struct ImageKernel {
    double th, g1, g2, lg, cc, ss;
};

// The kernel of the image at (x, y); false when the point lies on one of the image's ends.
bool image_kernel(const ElementImage &image, double x, double y, double rc, double rs,
                  ImageKernel *kernel) {
    double h, u1, u2;
    local_coordinates(image, x, y, &h, &u1, &u2);
    const double q1 = h * h + u1 * u1;
    const double q2 = h * h + u2 * u2;
    if (q1 == 0.0 || q2 == 0.0) return false;
    kernel->th = 2.0 * std::atan2((u1 - u2) * h, h * h + u1 * u2);  // twice the angle subtended
    kernel->g1 = 2.0 * h * (u1 / q1 - u2 / q2);
    kernel->g2 = (h * h - u1 * u1) / q1 - (h * h - u2 * u2) / q2;
    kernel->lg = std::log(q1 / q2);
    kernel->cc = 2.0 * (image.c2_half * rc + rs * image.sc);
    kernel->ss = 2.0 * (image.c2_half * rs - rc * image.sc);
    return true;
}

void accumulate(const ImageKernel &kn, double p, double k, InfluenceSums *sums) {
    const double k1 = 1.0 - k;
    sums->ap += kn.lg;
    sums->aq += kn.th * p;
    sums->bp += (kn.lg * k + kn.g2) * kn.cc + (kn.g1 - kn.th * k) * kn.ss;
    sums->bq += ((k1 * kn.th - kn.g1) * kn.cc + (k1 * kn.lg + kn.g2) * kn.ss) * p;
    sums->cp += (kn.lg * k + kn.g2) * kn.ss - (kn.g1 - kn.th * k) * kn.cc;
    sums->cq += ((k1 * kn.th - kn.g1) * kn.ss - (k1 * kn.lg + kn.g2) * kn.cc) * p;
}
}  // namespace

void build_influence() {
    collect_images();
    const double k = control.two_one_minus_nu;
    const double kernel_factor = control.stress_kernel;
    const bool boundary_pass = control.pass_no == 0;
    // Limit of the kernel at the element's own midpoint, approached from the material side.
    const ImageKernel self_kernel = {2.0 * control.pi, 0.0, 0.0, 0.0, 1.0, 0.0};
    double rc = 1.0;
    double rs = 0.0;
    for (int32_t i = 0; i < control.point_count; ++i) {
        const double x = model.point_x[i];
        const double y = model.point_y[i];
        if (boundary_pass) {  // pass 0 works in the frame of the point's own element
            const double nx = model.norm_x[i];
            const double ny = model.norm_y[i];
            rc = 2.0 * ny * ny - 1.0;
            rs = 2.0 * nx * ny;
        }
        for (int32_t j = 0; j < control.source_count; ++j) {
            InfluenceSums sums = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            for (int32_t n = 0; n < images.image_count; ++n) {
                const ElementImage &image = images.image[j][n];
                ImageKernel kernel;
                if (boundary_pass && i == j && image.is_original) {
                    kernel = self_kernel;
                } else if (!image_kernel(image, x, y, rc, rs, &kernel)) {
                    stop_on_end_point(i, j, image.is_original);
                }
                accumulate(kernel, image.p, k, &sums);
            }
            model.infl_xx_s[i][j] = static_cast<float>((sums.ap + sums.bp) * kernel_factor);
            model.infl_xx_n[i][j] = static_cast<float>((sums.aq + sums.bq) * kernel_factor);
            model.infl_yy_s[i][j] = static_cast<float>((sums.ap - sums.bp) * kernel_factor);
            model.infl_yy_n[i][j] = static_cast<float>((sums.aq - sums.bq) * kernel_factor);
            model.infl_xy_s[i][j] = static_cast<float>(sums.cp * kernel_factor);
            model.infl_xy_n[i][j] = static_cast<float>(sums.cq * kernel_factor);
        }
    }
}
