// strength_description.cpp: the one-line description of a rock's strength for notes
#include <charconv>

#include "engine/strength.h"

namespace {
// `value` to 4 significant digits, shortest form, '.' in every locale.
std::string significant(double value) {
    char text[32];
    const std::to_chars_result end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 4);
    return std::string(text, end.ptr);
}
}  // namespace

std::string strength_criterion_name(const RockStrength &rock) {
    switch (rock.criterion) {
        case StrengthCriterion::kHoekBrown:
            return rock.original ? "Hoek-Brown (original)" : "Hoek-Brown (generalised)";
        case StrengthCriterion::kMohrCoulomb:
            return "Mohr-Coulomb";
        case StrengthCriterion::kNone:
            break;
    }
    return "no strength criterion";
}

std::string strength_description(const RockStrength &rock) {
    const std::string name = strength_criterion_name(rock);
    switch (rock.criterion) {
        case StrengthCriterion::kHoekBrown:
            if (rock.original) {
                return name + ": UCS " + significant(rock.ucs) + ", m " + significant(rock.mb) +
                       ", s " + significant(rock.s);
            }
            return name + ": UCS " + significant(rock.ucs) + ", mb " + significant(rock.mb) +
                   ", s " + significant(rock.s) + ", a " + significant(rock.a);
        case StrengthCriterion::kMohrCoulomb:
            return name + ": c " + significant(rock.cohesion) + ", phi " +
                   significant(rock.friction_angle_deg) + " deg, tensile cut-off " +
                   significant(-tensile_strength_of(rock));
        case StrengthCriterion::kNone:
            break;
    }
    return name;
}
