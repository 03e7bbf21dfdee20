// influence.cpp: stresses at every result point from unit loads on every element and its images
#include "analysis/model_arrays.h"
#include "engine/element_images.h"
#include "engine/engine.h"
#include "engine/image_terms.h"

namespace {
// Running sums of one matrix entry over the images of an element.
struct InfluenceSums {
    double ap, aq, bp, bq, cp, cq;
};

// Kernel values of one image at one point, rotated into the point's evaluation frame.
struct ImageKernel {
    double th, g1, g2, lg, cc, ss;
};

// The kernel of slot k at result point i from image_row and the point's terms.
ImageKernel image_kernel(int32_t i, int32_t k, double rc, double rs) {
    const double h = image_row.h[k];
    const double u1 = image_row.u1[k];
    const double u2 = image_row.u2[k];
    const double inv_q1 = 1.0 / (h * h + u1 * u1);
    const double inv_q2 = 1.0 / (h * h + u2 * u2);
    ImageKernel kernel;
    kernel.th = 2.0 * image_terms.angle[i][k];  // twice the angle subtended
    kernel.g1 = 2.0 * h * (u1 * inv_q1 - u2 * inv_q2);
    kernel.g2 = (h * h - u1 * u1) * inv_q1 - (h * h - u2 * u2) * inv_q2;
    kernel.lg = image_terms.log_q1[i][k] - image_terms.log_q2[i][k];  // ln(q1 / q2)
    kernel.cc = 2.0 * (images.c2_half[k] * rc + rs * images.sc[k]);
    kernel.ss = 2.0 * (images.c2_half[k] * rs - rc * images.sc[k]);
    return kernel;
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
    forget_image_terms();
    const double k = control.two_one_minus_nu;
    const double kernel_factor = control.stress_kernel;
    const bool boundary_pass = control.pass_no == 0;
    // Limit of the kernel at the element's own midpoint, approached from the material side.
    const ImageKernel self_kernel = {2.0 * control.pi, 0.0, 0.0, 0.0, 1.0, 0.0};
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
        for (int32_t j = 0; j < control.source_count; ++j) {
            InfluenceSums sums = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            const int32_t first = own_slot(j);
            for (int32_t slot = first; slot < first + images.image_count; ++slot) {
                const bool self = boundary_pass && j == i && slot == first;
                accumulate(self ? self_kernel : image_kernel(i, slot, rc, rs), images.p[slot], k,
                           &sums);
            }
            model.infl_xx_s[i][j] = static_cast<float>((sums.ap + sums.bp) * kernel_factor);
            model.infl_xx_n[i][j] = static_cast<float>((sums.aq + sums.bq) * kernel_factor);
            model.infl_yy_s[i][j] = static_cast<float>((sums.ap - sums.bp) * kernel_factor);
            model.infl_yy_n[i][j] = static_cast<float>((sums.aq - sums.bq) * kernel_factor);
            model.infl_xy_s[i][j] = static_cast<float>(sums.cp * kernel_factor);
            model.infl_xy_n[i][j] = static_cast<float>(sums.cq * kernel_factor);
        }
    }
    record_image_term_inputs();
}
