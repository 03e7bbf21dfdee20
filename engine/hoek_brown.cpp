// hoek_brown.cpp: the Hoek-Brown criterion, original and generalised: constants and strengths
#include <algorithm>
#include <cmath>

#include "engine/strength_criteria.h"

RockStrength original_hoek_brown(double ucs, double m, double s) {
    RockStrength rock;
    rock.criterion = StrengthCriterion::kHoekBrown;
    rock.ucs = ucs;
    rock.mb = m;
    rock.s = s;
    rock.a = 0.5;
    rock.original = true;
    return rock;
}

RockStrength generalised_hoek_brown(double ucs, double mb, double s, double a) {
    RockStrength rock = original_hoek_brown(ucs, mb, s);
    rock.a = a;
    rock.original = false;
    return rock;
}

RockStrength hoek_brown_from_gsi(double ucs, double gsi, double mi, double disturbance) {
    const double mb = mi * std::exp((gsi - 100.0) / (28.0 - 14.0 * disturbance));
    const double s = std::exp((gsi - 100.0) / (9.0 - 3.0 * disturbance));
    const double a = 0.5 + (std::exp(-gsi / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
    return generalised_hoek_brown(ucs, mb, s, a);
}

double hoek_brown_major_stress(const RockStrength &rock, double sigma3) {
    const double ucs = rock.ucs;
    // The original form in roka's own order of operations, so that a chart's strength line
    // passes through the factors of 1 the assessment gives.
    if (rock.original) return std::sqrt(ucs * rock.mb * sigma3 + ucs * rock.s * ucs) + sigma3;
    // At the tensile strength the base is 0 but may round below it.
    const double base = std::max(0.0, rock.mb * sigma3 / ucs + rock.s);
    return sigma3 + ucs * std::pow(base, rock.a);
}

double hoek_brown_tensile_strength(const RockStrength &rock) {
    // Original: where sigma1f is 0 (uniaxial tension). Generalised: where sigma1f meets sigma3
    // (biaxial tension), as Hoek, Carranza-Torres and Corkum take it for brittle rock.
    if (rock.original) {
        return (rock.mb - std::sqrt(rock.mb * rock.mb + 4.0 * rock.s)) * rock.ucs * 0.5;
    }
    return -rock.s * rock.ucs / rock.mb;
}

double hoek_brown_failure_angle(const RockStrength &rock, double sigma1, double sigma3) {
    // The plane lies at 45 - phi_i / 2 from sigma1, phi_i the friction angle of the envelope's
    // tangent, whose slope k = d sigma1f / d sigma3 = tan^2(45 + phi_i / 2); so tan(angle) =
    // 1 / sqrt(k). As roka's angle does, the tangent is taken where the envelope has the state's
    // own sigma1 - sigma3 = d: there mb sigma3 / ucs + s = (d / ucs)^(1 / a), and
    // k = 1 + a mb (d / ucs)^((a - 1) / a). With a = 0.5 this is roka's formula.
    const double a = rock.a;
    const double deviator = sigma1 - sigma3;
    const double slope = 1.0 + a * rock.mb * std::pow(deviator / rock.ucs, (a - 1.0) / a);
    return kDegreesPerRadian * std::atan(1.0 / std::sqrt(slope));
}
