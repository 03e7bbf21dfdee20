// error_measure.h: the error of a computed quantity against its closed form over many points
#pragma once

#include <cmath>

// Largest error of a quantity over the points of a pass, relative to its largest exact size.
struct ErrorMeasure {
    double error = 0.0;
    double scale = 0.0;
    void add(double computed, double exact) {
        error = std::fmax(error, std::fabs(computed - exact));
        scale = std::fmax(scale, std::fabs(exact));
    }
    double relative() const { return error / scale; }
};
