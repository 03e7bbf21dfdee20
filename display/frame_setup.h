// frame_setup.h: viewport, world window and title position of a frame
#pragma once

#include <cstdint>

// Layout 0 uses vquad and leaves the screen; layout 1 blanks the screen and uses vfull. The
// window is chosen from the n points and returned with the title's text row and column.
void SELPIC(const int32_t &layout, const int32_t *vfull, const int32_t *vquad, const float *x,
            const float *y, const int32_t &n, float &xmin, float &ymin, float &xmax, float &ymax,
            int32_t &itrow, int32_t &itcol);
