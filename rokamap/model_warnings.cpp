// model_warnings.cpp: the plausibility rules a model's constants are checked by, each once
#include "rokamap/model_warnings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {
// Limits of the rules, in MPa and MN/m3 where they name a unit.
constexpr double kMostUcsMpa = 1000.0;      // the strongest rocks reach some 400
constexpr double kLeastModulusMpa = 100.0;  // below the softest rock masses'
constexpr double kMostUnitWeight = 0.1;     // MN/m3; rock weighs some 0.027
constexpr double kMostFieldPerStrength = 10.0;
// Cover, in opening widths, below which the surface changes an opening's stresses.
constexpr double kShallowWidths = 3.0;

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
            *largest = std::max({*largest, std::fabs(sxx), std::fabs(syy), std::fabs(txy)});
            *least_depth = std::min(*least_depth, field.depth_at_origin + field.depth_per_y * y);
        }
    }
}
// The openings' covers (least depth, from the surface) and widths (across x, with their mirror
// images), one per opening.
struct OpeningSpan {
    double cover = HUGE_VAL, x_min = HUGE_VAL, x_max = -HUGE_VAL;
};
std::vector<OpeningSpan> opening_spans(const SolvedModel &model) {
    std::vector<OpeningSpan> spans(model.opening_names.size());
    const BoundaryModel &e = model.elements;
    for (int32_t j = 0; j < e.element_count(); ++j) {
        OpeningSpan &span = spans[model.opening_of_element[j]];
        for (const ImageSign &image : e.images) {
            for (const auto &[x, y] :
                 {std::pair{e.start_x[j], e.start_y[j]}, std::pair{e.end_x[j], e.end_y[j]}}) {
                const double mirrored_y = image.y_sign * y;
                span.cover = std::min(span.cover,
                                      e.field.depth_at_origin + e.field.depth_per_y * mirrored_y);
                span.x_min = std::min(span.x_min, image.x_sign * x);
                span.x_max = std::max(span.x_max, image.x_sign * x);
            }
        }
    }
    return spans;
}

// Openings nearer the surface than kShallowWidths of their widths, in a field whose surface the
// model leaves out: the surface would change their stresses.
void shallow_warnings(const SolvedModel &model, std::vector<std::string> *warnings) {
    if (!model.elements.field.gravitational || model.elements.ground.present) return;
    const std::string unit = model.units.length.empty() ? "" : " " + model.units.length;
    const std::vector<OpeningSpan> spans = opening_spans(model);
    for (size_t o = 0; o < spans.size(); ++o) {
        const double width = spans[o].x_max - spans[o].x_min;
        if (!(spans[o].cover >= 0.0 && spans[o].cover < kShallowWidths * width)) continue;
        warnings->push_back("opening '" + model.opening_names[o] + "' has a cover of " +
                            number(spans[o].cover) + unit + ", less than " +
                            number(kShallowWidths) + " times its width " + number(width) + unit +
                            ": the ground surface, which the model leaves out, changes its "
                            "stresses (a project may give a [ground])");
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
    shallow_warnings(model, &warnings);
    return warnings;
}
