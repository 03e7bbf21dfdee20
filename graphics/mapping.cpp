// mapping.cpp: viewport, world window, automatic window choice and the point mapping
#include <cmath>
#include <cstdint>

#include "graphics/lumex.h"

namespace {
// wmxmn's start values, as 32-bit floats.
constexpr float kStartMax = -1.0E13f;
constexpr float kStartMin = 1.0E13f;
// Margin factor and width-to-height ratio of wscale's window.
constexpr float kMargin = 1.15f;
constexpr float kAspect = 1.6f;

// Truncates a pixel value and clamps it, the test against `low` last; infinities clamp too.
int16_t clamp_pixel(double value, int16_t low, int16_t high) {
    double pixel = std::trunc(value);
    if (pixel > high) pixel = high;
    if (pixel < low) pixel = low;
    return static_cast<int16_t>(pixel);
}

bool fits_int32(double value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}
}  // namespace

void limit(const int16_t &ix1, const int16_t &iy1, const int16_t &ix2, const int16_t &iy2) {
    device.ixmin = ix1;
    device.iymin = iy1;
    device.ixmax = ix2;
    device.iymax = iy2;
}

void world(const float &x1, const float &y1, const float &x2, const float &y2) {
    double width = static_cast<double>(x2) - x1;
    double height = static_cast<double>(y2) - y1;
    // A finite difference also means both ends are finite.
    if (width == 0.0 || height == 0.0 || !std::isfinite(width) || !std::isfinite(height)) {
        device.no_map = true;
        return;
    }
    float xscale = static_cast<float>((device.ixmax - device.ixmin) / width);
    float yscale = static_cast<float>((device.iymax - device.iymin) / height);
    // The origins use the stored 32-bit scales, the products in double.
    double ixorg = std::trunc(device.ixmin - static_cast<double>(xscale) * x1);
    double iyorg = std::trunc(device.iymin - static_cast<double>(yscale) * y1);
    if (!std::isfinite(xscale) || !std::isfinite(yscale) || !fits_int32(ixorg) ||
        !fits_int32(iyorg)) {
        device.no_map = true;
        return;
    }
    device.xscale = xscale;
    device.yscale = yscale;
    device.ixorg = static_cast<int32_t>(ixorg);
    device.iyorg = static_cast<int32_t>(iyorg);
    device.no_map = false;
}

void wmxmn(const float a[], float &amax, float &amin, const int32_t &n) {
    amax = kStartMax;
    amin = kStartMin;
    for (int32_t i = 0; i < n; ++i) {
        if (a[i] > amax) amax = a[i];
        if (a[i] <= amin) amin = a[i];
    }
}

void wscale(const float x[], const float y[], const int32_t &n, float &xmin, float &ymin,
            float &xmax, float &ymax) {
    wmxmn(x, xmax, xmin, n);
    wmxmn(y, ymax, ymin, n);
    float xc = static_cast<float>((static_cast<double>(xmax) + xmin) / 2);
    float yc = static_cast<float>((static_cast<double>(ymax) + ymin) / 2);
    float hx = static_cast<float>((static_cast<double>(xmax) - xmin) / 2);
    float hy = static_cast<float>((static_cast<double>(ymax) - ymin) / 2);
    float h = static_cast<float>(static_cast<double>(kMargin) * (hx >= hy ? hx : hy));
    xmin = static_cast<float>(xc - static_cast<double>(kAspect) * h);
    xmax = static_cast<float>(xc + static_cast<double>(kAspect) * h);
    ymin = static_cast<float>(static_cast<double>(yc) - h);
    ymax = static_cast<float>(static_cast<double>(yc) + h);
    world(xmin, ymin, xmax, ymax);
}

bool wpixel(const float &x, const float &y, int16_t &ix, int16_t &iy) {
    if (device.no_map) return false;
    double px = static_cast<double>(device.xscale) * x + device.ixorg + 0.5;
    double py = static_cast<double>(device.yscale) * y + device.iyorg + 0.5;
    // A NaN (also 0 x infinity) has no side of the viewport to clamp to.
    if (std::isnan(px) || std::isnan(py)) return false;
    ix = clamp_pixel(px, device.ixmin, device.ixmax);
    iy = clamp_pixel(py, device.iymin, device.iymax);
    return true;
}
