// plots.cpp: the plot builders: boundary elements, principal-stress and failure crosses
#include "display/plots.h"

#include <cmath>

#include "common/failure_kind.h"
#include "display/symbols.h"

namespace {
// Sine and cosine of a principal direction, each stored as a 32-bit float.
void direction(const float &ang, float &sn, float &cs) {
    sn = static_cast<float>(std::sin(static_cast<double>(ang)));
    cs = static_cast<float>(std::cos(static_cast<double>(ang)));
}
}  // namespace

void segvec(const float *x, const float *y, const float *slen, const float *sny, const float *snx,
            const int32_t &n, const int32_t &icolor) {
    for (int32_t i = 0; i < n; ++i) {
        const float half = slen[i] / 2.0f;
        const float along_x = -sny[i];
        psmag(x[i], y[i], half, snx[i], along_x, icolor);
    }
}

void psvec1(const float *x, const float *y, const float *sig1, const float *sig3, const float *ang,
            const float &scale, const int32_t &nskip, const int32_t &nlast, const int32_t &icol1,
            const int32_t &icol2) {
    for (int32_t i = nskip; i < nlast; ++i) {
        float sn, cs;
        direction(ang[i], sn, cs);
        const float r1 = scale * sig1[i];
        const float r3 = scale * sig3[i];
        const float minus_cs = -cs;
        psmag(x[i], y[i], r1, cs, sn, icol1);        // major arm along (sn, cs)
        psmag(x[i], y[i], r3, sn, minus_cs, icol2);  // minor arm along (-cs, sn)
    }
}

void psvec2(const float *x, const float *y, const float *sig1, const float *sig3, const float *ang,
            const float *ratio, const float *fang, const float &scale, const int32_t &nskip,
            const int32_t &nlast, const int32_t &icol1, const int32_t &icol2) {
    for (int32_t i = nskip; i < nlast; ++i) {
        // A ratio of exactly 1.0 counts as failed, and so does a NaN, which is not above 1.0.
        const FailureKind kind = failure_kind(ratio[i], fang[i]);
        if (kind == FailureKind::kNone) continue;
        const int32_t iflag = kind == FailureKind::kTension ? 1 : 0;
        float sn, cs;
        direction(ang[i], sn, cs);
        const float r1 = scale * sig1[i];
        const float r3 = scale * sig3[i];
        const float minus_cs = -cs;
        psfail(x[i], y[i], r1, cs, sn, icol1, icol2, iflag);
        psfail(x[i], y[i], r3, sn, minus_cs, icol1, icol2, iflag);
    }
}
