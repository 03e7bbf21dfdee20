// symbols.h: one plot symbol, a straight line centred on a world point
#pragma once

#include <cstdint>

// Draws the line from (x - hx, y - hy) to (x + hx, y + hy).
void psdraw(const float &x, const float &y, const float &hx, const float &hy,
            const int32_t &icolor);
// Draws a line of half-length |r| along (dx, dy), centred on (x, y).
void psmag(const float &x, const float &y, const float &r, const float &dy, const float &dx,
           const int32_t &icolor);
// As psmag, in icol1 when iflag is 0, else in icol2.
void psfail(const float &x, const float &y, const float &r, const float &dy, const float &dx,
            const int32_t &icol1, const int32_t &icol2, const int32_t &iflag);
