// model_warnings.cpp: the plausibility rules a model's constants are checked by, each once
#include "rokamap/model_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Limits of the rules, in MPa and MN/m3 where they name a unit.
constexpr double kMostUcsMpa = 1000.0;      // the strongest rocks reach some 400
constexpr double kLeastModulusMpa = 100.0;  // below the softest rock masses'
constexpr double kMostUnitWeight = 0.1;     // MN/m3; rock weighs some 0.027
constexpr double kMostFieldPerStrength = 10.0;

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// The rock's uniaxial compressive strength: the intact rock's UCS of Hoek-Brown, the line's
// sigma1f at sigma3 = 0 of Mohr-Coulomb.
double uniaxial_strength(const RockStrength &rock) {
    return rock.criterion == StrengthCriterion::kHoekBrown ? rock.ucs
                                                           : failure_major_stress(rock, 0.0);
}

// The largest magnitude of the field stress at the boundary's ends, and the least depth there.
void field_at_boundary(const BoundaryModel &elements, double *largest, double *least_depth) {
    *largest = 0.0;
    *least_depth = HUGE_VAL;
    const FieldStress &field = elements.field;
    for (int32_t j = 0; j < elements.element_count(); ++j) {
        for (double y : {elements.start_y[j], elements.end_y[j]}) {
            double sxx, syy, txy;
            field.at(y, &sxx, &syy, &txy);
            *largest = std::max({*largest, std::fabs(sxx), std::fabs(syy), std::fabs(txy),
                                 std::fabs(field.out_of_plane_at(y))});
            *least_depth = std::min(*least_depth, field.depth_at_origin + field.depth_per_y * y);
        }
    }
}
}  // namespace

std::vector<std::string> plausibility_warnings(const SolvedModel &model) {
    std::vector<std::string> warnings;
    const bool mpa = model.units.stress == "MPa";
    const std::string unit = model.units.stress.empty() ? "" : " " + model.units.stress;
    const double e = model.young_modulus;
    const bool assessed = model.has_strength();
    const double ucs = assessed ? uniaxial_strength(model.strength) : 0.0;
    if (assessed && ucs > e) {
        warnings.push_back("the UCS " + number(ucs) + unit + " is larger than E " + number(e) +
                           unit + ": no rock is that strong for its stiffness");
    }
    if (mpa && assessed && ucs > kMostUcsMpa) {
        warnings.push_back("the UCS " + number(ucs) + " MPa is above " + number(kMostUcsMpa) +
                           " MPa: a value in Pa or kPa given for MPa?");
    }
    if (mpa && e < kLeastModulusMpa) {
        warnings.push_back("E " + number(e) + " MPa is below " + number(kLeastModulusMpa) +
                           " MPa: a value in GPa given for MPa?");
    }
    const FieldStress &field = model.elements.field;
    if (mpa && model.units.length == "m" && field.gravitational &&
        std::fabs(field.unit_weight) > kMostUnitWeight) {
        warnings.push_back("the unit weight " + number(field.unit_weight) +
                           " MN/m3 is above 0.1 MN/m3: a value in kN/m3 given for MN/m3?");
    }
    double largest = 0.0, least_depth = 0.0;
    field_at_boundary(model.elements, &largest, &least_depth);
    if (assessed && largest > kMostFieldPerStrength * ucs) {
        warnings.push_back("the field stress reaches " + number(largest) + unit + ", more than " +
                           number(kMostFieldPerStrength) + " times the rock's UCS " + number(ucs) +
                           unit + ": check the units of both");
    }
    if (field.gravitational && least_depth < 0.0) {
        warnings.push_back("the boundary reaches " + number(-least_depth) +
                           " above the surface (negative depth), where the field is in "
                           "tension: check the surface and the openings' coordinates");
    }
    return warnings;
}
