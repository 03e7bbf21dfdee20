// frame_setup.cpp: viewport, world window and title position of a frame
#include "display/frame_setup.h"

#include "graphics/lumex.h"

void SELPIC(const int32_t &layout, const int32_t *vfull, const int32_t *vquad, const float *x,
            const float *y, const int32_t &n, float &xmin, float &ymin, float &xmax, float &ymax,
            int32_t &itrow, int32_t &itcol) {
    const int32_t *box = vquad;
    if (layout == 1) {
        vclear();
        box = vfull;
    }
    // Rectangles are held in 32 bits; the library takes their low 16 bits.
    limit(static_cast<int16_t>(box[0]), static_cast<int16_t>(box[1]), static_cast<int16_t>(box[2]),
          static_cast<int16_t>(box[3]));
    wscale(x, y, n, xmin, ymin, xmax, ymax);
    itcol = (box[0] + 1) / 8;
    itrow = (box[1] + 1) / 8;
    // The lower quarters start at pixel row 184, text row 23 of 8-pixel rows; halved it is the
    // 16-pixel text row of the 640 x 400 screen that holds that pixel row.
    if (itrow > 12) itrow = itrow / 2;
}
