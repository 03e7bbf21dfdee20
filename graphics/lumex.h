// lumex.h: the graphics library of the display program: device, mapping, drawing
//
// Every argument is passed by reference; a routine changes a caller's variable only where
// its description says so. Pixel positions and colours are 16-bit; a caller holding them in
// wider integers passes their low 16 bits.
#pragma once

#include <cstdint>

struct DeviceState {
    // Leftmost pixel column of the viewport.
    int16_t ixmin;
    // Rightmost pixel column of the viewport.
    int16_t ixmax;
    // Top pixel row of the viewport.
    int16_t iymin;
    // Bottom pixel row of the viewport.
    int16_t iymax;
    // Pixels per world unit along x.
    float xscale;
    // Pixels per world unit along y.
    float yscale;
    // Pixel column of world x = 0, truncated; 32 bits so that mine coordinates still map.
    int32_t ixorg;
    // Pixel row of world y = 0, truncated.
    int32_t iyorg;
    // True when the last world window had no map (zero width or height, a value that is not
    // finite, or an origin beyond 32 bits): world points are then not drawn.
    bool no_map;
};

extern DeviceState device;

// Device set-up and lifecycle.
void SETDEV(int32_t &idev);
void fginit(int32_t &idev);
// `msg` holds 40 characters; replaced by "ZOR exit" and blanks unless it begins "ERROR".
void fgend(char (&msg)[40]);
void vmode(const int16_t &mode);
void vclear();
void banner();
void delay(const int16_t &n);
void inkey(int16_t &key);
void prtscr();

// World-to-screen mapping.
void limit(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2);
void world(const float &x1, const float &y1, const float &x2, const float &y2);
void wscale(const float x[], const float y[], const int32_t &n, float &xmin, float &ymin,
            float &xmax, float &ymax);
void wmxmn(const float a[], float &amax, float &amin, const int32_t &n);
// The point mapping: world (x, y) to the pixel (ix, iy), rounded and clamped to the viewport.
// False, and ix, iy unchanged, when the point has no pixel (a NaN, or no map).
bool wpixel(const float &x, const float &y, int16_t &ix, int16_t &iy);

// Drawing primitives.
void dline(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2,
           const int16_t &icolor);
void dpoint(const int16_t &ix, const int16_t &iy, const int16_t &icolor);
void dbox(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2,
          const int16_t &icolor);
void grid(const int32_t &nx, const int32_t &ny, const int16_t &icolor);
void wvec(const float x[], const float y[], const int32_t &n, const int16_t &icolor);
void wstrng(const char *text, const int32_t &n, const int16_t &irow, const int16_t &icol,
            const int16_t &icolor);
void curpos(const int16_t &irow, const int16_t &icol);
void dchar(const int16_t &icolor, const int16_t &nrep, const int16_t &ch);
void setpal(const int16_t &ival, const int16_t &isel);
