// scale_steps.h: the scale steps of the displacement and stress frames
#pragma once

#include <cstdint>

// Copies the n points (x, y) into (xd, yd).
void wscopy(const float *x, const float *y, float *xd, float *yd, const int32_t &n);
// Moves the n positions (xd, yd) by kstep x fac times the displacements (dxs, dys).
void wsincr(const float *dxs, const float *dys, float *xd, float *yd, const float &fac,
            const int32_t &n, const int32_t &kstep);
// scale = (ymax - ymin) x frac / (the largest of the n values of a); 0 when that largest value
// is zero, so that nothing is drawn to a scale that does not exist.
void vscale(const float *a, const float &ymax, const float &ymin, float &scale, const float &frac,
            const int32_t &n);
