// closed_forms.cpp: Kirsch's and Inglis's solutions that the engine's accuracy is checked against
#include "tests/support/closed_forms.h"

#include <cmath>

void kirsch_stress(double sxx, double syy, double p, double a, double x, double y, double *out_xx,
                   double *out_yy, double *out_xy) {
    const double mean = 0.5 * (sxx + syy);
    const double dev = 0.5 * (sxx - syy);
    const double r2 = x * x + y * y;
    const double t = std::atan2(y, x);  // polar angle from the x axis
    const double a2 = a * a / r2;       // (a / r)^2
    const double a4 = a2 * a2;
    const double srr =
        mean * (1.0 - a2) + dev * (1.0 - 4.0 * a2 + 3.0 * a4) * std::cos(2.0 * t) + p * a2;
    const double stt = mean * (1.0 + a2) - dev * (1.0 + 3.0 * a4) * std::cos(2.0 * t) - p * a2;
    const double srt = -dev * (1.0 + 2.0 * a2 - 3.0 * a4) * std::sin(2.0 * t);
    const double c = std::cos(t);
    const double s = std::sin(t);
    *out_xx = srr * c * c - 2.0 * srt * s * c + stt * s * s;
    *out_yy = srr * s * s + 2.0 * srt * s * c + stt * c * c;
    *out_xy = (srr - stt) * s * c + srt * (c * c - s * s);
}

double kirsch_boundary_stress(double sxx, double syy, double p, double t) {
    return sxx + syy - 2.0 * (sxx - syy) * std::cos(2.0 * t) - p;
}

void kirsch_displacement(double sxx, double syy, double p, double a, double g, double nu, double x,
                         double y, double *ux, double *uy) {
    const double r = std::sqrt(x * x + y * y);
    const double t = std::atan2(y, x);
    const double a2 = a * a / (r * r);
    const double scale = a * a / (4.0 * g * r);
    // Outward radial and anticlockwise tangential components; a compressive field pulls inwards.
    const double ur = -scale * ((sxx + syy - 2.0 * p) +
                                (sxx - syy) * (4.0 * (1.0 - nu) - a2) * std::cos(2.0 * t));
    const double ut = scale * (sxx - syy) * (2.0 * (1.0 - 2.0 * nu) + a2) * std::sin(2.0 * t);
    *ux = ur * std::cos(t) - ut * std::sin(t);
    *uy = ur * std::sin(t) + ut * std::cos(t);
}

double inglis_boundary_stress(double sxx, double syy, double a, double b, double eta) {
    const double m = (a - b) / (a + b);
    const double denominator = 1.0 - 2.0 * m * std::cos(2.0 * eta) + m * m;
    // A field stress S at angle beta to the x axis gives S ((1 - m^2) + 2 m cos 2 beta
    // - 2 cos 2 (beta - eta)) / denominator; the field is S = sxx at beta = 0 plus syy at 90 deg.
    const double along_x = sxx * ((1.0 - m * m) + 2.0 * m - 2.0 * std::cos(2.0 * eta));
    const double along_y = syy * ((1.0 - m * m) - 2.0 * m + 2.0 * std::cos(2.0 * eta));
    return (along_x + along_y) / denominator;
}
