// strength_line.cpp: the major principal stress at which the model's rock fails, for a given minor
#include "rokamap/strength_line.h"

#include <algorithm>
#include <cmath>

bool failure_sigma1(const MapModel &model, double sigma3, double &sigma1) {
    if (!model.has_strength) return false;
    // Hoek-Brown: sigma1f = sigma3 + sqrt(m ucs sigma3 + s ucs^2), down to the tensile strength
    // (m - sqrt(m^2 + 4 s)) ucs / 2, where sigma1f = 0.
    const double ucs = model.strength.ucs, m = model.strength.m, s = model.strength.s;
    const double tensile = 0.5 * ucs * (m - std::sqrt(m * m + 4.0 * s));
    if (sigma3 < tensile) return false;
    sigma1 = sigma3 + std::sqrt(std::max(0.0, m * ucs * sigma3 + s * ucs * ucs));
    return true;
}
