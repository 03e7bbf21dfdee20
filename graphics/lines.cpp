// lines.cpp: pixels, lines, boxes, the frame grid and world polylines
#include <cmath>
#include <cstdint>

#include "graphics/lumex.h"
#include "graphics/platform/pixels.h"

void dpoint(const int16_t &ix, const int16_t &iy, const int16_t &icolor) {
    screen_write_pixel(ix, iy, icolor & 0xFF);
}

void dline(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2,
           const int16_t &icolor) {
    // 32-bit differences and error term: equal to the 16-bit ones wherever those do not
    // overflow, and still right for end points 32,768 or more apart.
    int32_t ddx = ix2 - ix1;
    int32_t sx = ddx >= 0 ? 1 : -1;
    ddx = ddx >= 0 ? ddx : -ddx;
    int32_t ddy = iy2 - iy1;
    int32_t sy = ddy >= 0 ? 1 : -1;
    ddy = ddy >= 0 ? ddy : -ddy;
    bool x_major = ddx >= ddy;  // a 45-degree line counts as x-major
    int32_t major = x_major ? ddx : ddy;
    int32_t minor = x_major ? ddy : ddx;
    int32_t straight_x = x_major ? sx : 0;
    int32_t straight_y = x_major ? 0 : sy;
    int32_t e = 2 * minor - major;
    int32_t x = ix1;
    int32_t y = iy1;
    int32_t colour = icolor & 0xFF;
    for (int32_t count = major + 1; count > 0; --count) {
        screen_write_pixel(x, y, colour);
        if (e < 0) {
            x += straight_x;
            y += straight_y;
            e += 2 * minor;
        } else {
            x += sx;
            y += sy;
            e += 2 * minor - 2 * major;
        }
    }
}

void dbox(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2,
          const int16_t &icolor) {
    dline(ix1, iy1, ix2, iy1, icolor);
    dline(ix2, iy1, ix2, iy2, icolor);
    dline(ix2, iy2, ix1, iy2, icolor);
    dline(ix1, iy2, ix1, iy1, icolor);
}

namespace {
// Inner lines worth drawing. With more cells than pixels the cell size is 0 and every inner
// line lies on the first: drawing it once (by exclusive or, by the parity of the count) gives
// the picture of drawing them all, without a loop over up to 2^31 lines.
int32_t inner_lines(int32_t cells, float cell_size, int16_t colour) {
    if (cell_size != 0 || cells <= 2) return cells - 1;
    return (colour & kXorBit) != 0 ? (cells - 1) % 2 : 1;
}
}  // namespace

void grid(const int32_t &nx, const int32_t &ny, const int16_t &icolor) {
    // The cell size divides by the counts.
    if (nx < 1 || ny < 1) return;
    int32_t width = device.ixmax - device.ixmin;
    int32_t height = device.iymax - device.iymin;
    float xs = static_cast<float>(width / nx);
    float ys = static_cast<float>(height / ny);
    int16_t ix0 =
        static_cast<int16_t>(std::trunc(device.ixmin + (width - nx * static_cast<double>(xs)) / 2));
    int16_t iy0 = static_cast<int16_t>(
        std::trunc(device.iymin + (height - ny * static_cast<double>(ys)) / 2));
    int16_t ix1 = static_cast<int16_t>(std::trunc(nx * static_cast<double>(xs) + ix0));
    int16_t iy1 = static_cast<int16_t>(std::trunc(ny * static_cast<double>(ys) + iy0));
    dbox(ix0, iy0, ix1, iy1, icolor);
    for (int32_t i = 1; i <= inner_lines(ny, ys, icolor); ++i) {
        int16_t iy = static_cast<int16_t>(std::trunc(i * static_cast<double>(ys) + iy0));
        dline(ix0, iy, ix1, iy, icolor);
    }
    for (int32_t i = 1; i <= inner_lines(nx, xs, icolor); ++i) {
        int16_t ix = static_cast<int16_t>(std::trunc(i * static_cast<double>(xs) + ix0));
        dline(ix, iy0, ix, iy1, icolor);
    }
}

void wvec(const float x[], const float y[], const int32_t &n, const int16_t &icolor) {
    if (n < 2) return;
    int16_t from_x = 0, from_y = 0;
    bool from_ok = wpixel(x[0], y[0], from_x, from_y);
    for (int32_t i = 1; i < n; ++i) {
        int16_t to_x = 0, to_y = 0;
        bool to_ok = wpixel(x[i], y[i], to_x, to_y);
        // A segment with an end point that has no pixel is left out.
        if (from_ok && to_ok) dline(from_x, from_y, to_x, to_y, icolor);
        from_x = to_x;
        from_y = to_y;
        from_ok = to_ok;
    }
}
