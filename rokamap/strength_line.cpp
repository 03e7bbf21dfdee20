// strength_line.cpp: the major principal stress at which the model's rock fails, for a given minor
#include "rokamap/strength_line.h"

#include <algorithm>
#include <cmath>

#include "engine/strength.h"

bool failure_sigma1(const SolvedModel &model, double sigma3, double sigma_zz, double &sigma1) {
    if (!model.has_strength()) return false;
    const double least = model.out_of_plane_criterion ? std::min(sigma3, sigma_zz) : sigma3;
    const double failure = failure_major_stress(model.strength, least);  // NaN below sigma_t
    if (!std::isfinite(failure)) return false;
    sigma1 = failure;
    return true;
}
