// point_stresses.cpp: principal values and direction of a stress state
#include "engine/point_stresses.h"

#include <cmath>

template <typename Real>
void principal_stresses(Real a, Real b, Real t, Real *major, Real *minor, Real *direction) {
    const double d = (static_cast<double>(a) - b) * 0.5;
    const double radius = std::sqrt(d * d + static_cast<double>(t) * t) * 0.5;  // Mohr's circle
    const double mean = (static_cast<double>(a) + b) * 0.25;
    *major = static_cast<Real>(mean + radius);
    *minor = static_cast<Real>(mean - radius);
    double w = 2.0 * radius + t - d;
    if (w == 0.0) w = 1.0e-5;  // the uniaxial state along axis 1 and A = B with T < 0
    *direction = static_cast<Real>(std::atan(2.0 * d / w + 1.0));
}

template void principal_stresses<float>(float, float, float, float *, float *, float *);
template void principal_stresses<double>(double, double, double, double *, double *, double *);
