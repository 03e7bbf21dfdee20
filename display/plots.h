// plots.h: the plot builders: boundary elements, principal-stress and failure crosses
#pragma once

#include <cstdint>

// For i < n: a line of length |slen[i]| centred on (x[i], y[i]), at right angles to the
// normal (snx[i], sny[i]), drawn from (x + h sny, y - h snx) to (x - h sny, y + h snx).
void segvec(const float *x, const float *y, const float *slen, const float *sny, const float *snx,
            const int32_t &n, const int32_t &icolor);
// For the points nskip+1 .. nlast (counted from 1): the principal-stress cross.
void psvec1(const float *x, const float *y, const float *sig1, const float *sig3, const float *ang,
            const float &scale, const int32_t &nskip, const int32_t &nlast, const int32_t &icol1,
            const int32_t &icol2);
// As psvec1, only at points whose ratio is at most 1.0; icol1 for a failure angle below 90.0
// (shear), icol2 otherwise (tension).
void psvec2(const float *x, const float *y, const float *sig1, const float *sig3, const float *ang,
            const float *ratio, const float *fang, const float &scale, const int32_t &nskip,
            const int32_t &nlast, const int32_t &icol1, const int32_t &icol2);
