// scale_steps.cpp: the scale steps of the displacement and stress frames
#include "display/scale_steps.h"

#include "graphics/lumex.h"

void wscopy(const float *x, const float *y, float *xd, float *yd, const int32_t &n) {
    for (int32_t i = 0; i < n; ++i) {
        xd[i] = x[i];
        yd[i] = y[i];
    }
}

void wsincr(const float *dxs, const float *dys, float *xd, float *yd, const float &fac,
            const int32_t &n, const int32_t &kstep) {
    // Positions move from where they are, so the magnification is the running sum of the steps.
    const double step = static_cast<double>(kstep) * fac;
    for (int32_t i = 0; i < n; ++i) {
        xd[i] = static_cast<float>(step * dxs[i] + xd[i]);
        yd[i] = static_cast<float>(step * dys[i] + yd[i]);
    }
}

void vscale(const float *a, const float &ymax, const float &ymin, float &scale, const float &frac,
            const int32_t &n) {
    float amax, amin;
    wmxmn(a, amax, amin, n);
    if (amax == 0.0f) {
        scale = 0.0f;
        return;
    }
    scale = static_cast<float>((static_cast<double>(ymax) - ymin) * frac / amax);
}
