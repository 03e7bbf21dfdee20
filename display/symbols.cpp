// symbols.cpp: one plot symbol, a straight line centred on a world point
#include "display/symbols.h"

#include <cmath>

#include "graphics/lumex.h"

void psdraw(const float &x, const float &y, const float &hx, const float &hy,
            const int32_t &icolor) {
    const float ends_x[2] = {x - hx, x + hx};
    const float ends_y[2] = {y - hy, y + hy};
    const int32_t two = 2;
    const int16_t color = static_cast<int16_t>(icolor);
    wvec(ends_x, ends_y, two, color);
}

void psmag(const float &x, const float &y, const float &r, const float &dy, const float &dx,
           const int32_t &icolor) {
    // The sign of r never shows: a tension arm is as long as a compression arm of its size.
    const float a = std::fabs(r);
    const float hx = a * dx;
    const float hy = a * dy;
    psdraw(x, y, hx, hy, icolor);
}

void psfail(const float &x, const float &y, const float &r, const float &dy, const float &dx,
            const int32_t &icol1, const int32_t &icol2, const int32_t &iflag) {
    const int32_t color = iflag == 0 ? icol1 : icol2;
    psmag(x, y, r, dy, dx, color);
}
