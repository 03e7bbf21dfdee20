// slot_math.cpp: the logarithms and angles of a row of image slots
#include "engine/slot_math.h"

#include <cmath>

namespace {
// atan2(y, x) through the one-argument arctangent, which the library computes in about two
// thirds of the time; the same angle in (-pi, pi] to the rounding of y / x, signed zeros
// included.
double angle_of(double y, double x) {
    constexpr double kPi = 3.14159265358979323846;
    if (x > 0.0) return std::atan(y / x);
    if (x < 0.0) return std::atan(y / x) + std::copysign(kPi, y);
    if (y != 0.0) return std::copysign(0.5 * kPi, y);
    return std::signbit(x) ? std::copysign(kPi, y) : y;
}
}  // namespace

void slot_logs(int32_t count, double *values) {
    for (int32_t i = 0; i < count; ++i) values[i] = std::log(values[i]);
}

void slot_angles(int32_t count, const double *ordinate, const double *abscissa, double *angles) {
    for (int32_t i = 0; i < count; ++i) angles[i] = angle_of(ordinate[i], abscissa[i]);
}
