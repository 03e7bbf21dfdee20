// figure_text.cpp: the words of a map's figure: its labels, notes and panel of the model's
// constants
#include "rokamap/figure_text.h"

#include <cmath>
#include <cstdio>

#include "common/number_text.h"

namespace {
// A constant the model file gives, in the shortest text that reads back to it at the precision
// the model holds it in (a card model's 32-bit reals): "802.25" stays "802.25".
std::string given(const SolvedModel &model, double value) {
    return model.constants_in_32_bits ? real_text(static_cast<float>(value)) : real_text(value);
}

// " MPa" after a stress where the model has units; nothing for a card model.
std::string with_unit(const std::string &unit) {
    return unit.empty() ? "" : " " + unit;
}

void add_strength(const SolvedModel &model, std::vector<std::string> &panel) {
    const RockStrength &rock = model.strength;
    const std::string stress = with_unit(model.units.stress);
    panel.push_back(strength_criterion_name(rock));
    switch (rock.criterion) {
        case StrengthCriterion::kHoekBrown:
            if (rock.original) {
                panel.push_back("UCS " + given(model, rock.ucs) + stress + ", m " +
                                given(model, rock.mb) + ", s " + given(model, rock.s));
                break;
            }
            panel.push_back("UCS " + given(model, rock.ucs) + stress);
            if (model.given_strength.from_gsi) {
                const ProjectStrength &g = model.given_strength;
                panel.push_back("GSI " + given(model, g.gsi) + ", mi " + given(model, g.mi) +
                                ", D " + given(model, g.disturbance));
            }
            panel.push_back("mb " + panel_number(rock.mb) + ", s " + panel_number(rock.s) + ", a " +
                            panel_number(rock.a));
            break;
        case StrengthCriterion::kMohrCoulomb:
            panel.push_back("c " + given(model, rock.cohesion) + stress + ", φ " +
                            given(model, rock.friction_angle_deg) + "°");
            panel.push_back("tensile cut-off " + panel_number(-tensile_strength_of(rock)) + stress);
            break;
        case StrengthCriterion::kNone:
            break;
    }
}

void add_field(const SolvedModel &model, std::vector<std::string> &panel) {
    const FieldStress &f = model.elements.field;
    const std::string stress = with_unit(model.units.stress);
    // The stress along the axis only where the model gives it: a card model has none.
    const bool axis = model.out_of_plane_criterion;
    const GroundSurface &ground = model.elements.ground;
    const std::string ground_line =
        "Ground: free surface at y = " + given(model, ground.elevation) +
        with_unit(model.units.length);
    if (!f.gravitational) {
        panel.push_back("Field: uniform");
        panel.push_back("σxx " + given(model, f.sxx) + ", σyy " + given(model, f.syy) + ", τxy " +
                        given(model, f.txy) + (axis ? ", σzz " + given(model, f.szz) : "") +
                        stress);
        if (ground.present) panel.push_back(ground_line);
        return;
    }
    panel.push_back("Field: gravity, k " + given(model, f.k_ratio) +
                    (axis ? ", kz " + given(model, f.k_ratio_z) : ""));
    if (f.locked_sxx != 0.0 || f.locked_syy != 0.0 || f.locked_txy != 0.0) {
        panel.push_back("locked-in σxx " + given(model, f.locked_sxx) + ", σyy " +
                        given(model, f.locked_syy) + ", τxy " + given(model, f.locked_txy) +
                        stress);
    }
    const std::string per_length =
        model.units.stress.empty() ? "" : " " + model.units.stress + "/" + model.units.length;
    panel.push_back("unit weight " + given(model, f.unit_weight) + per_length);
    // A project's depth is the surface's elevation less y; a card model's is y.
    if (ground.present) {
        panel.push_back(ground_line);
    } else {
        panel.push_back(f.depth_per_y < 0.0 ? "surface at y = " + given(model, f.depth_at_origin) +
                                                  with_unit(model.units.length)
                                            : "depth = y, surface at y = 0");
    }
}

std::string place(const PlacedValue &p) {
    return panel_number(p.value) + " at (" + panel_number(p.x) + ", " + panel_number(p.y) + ")";
}
}  // namespace

std::string panel_number(double value) {
    const double size = std::fabs(value);
    char text[48];
    if (size != 0.0 && (size < 1e-4 || size >= 1e7)) {
        std::snprintf(text, sizeof text, "%.3e", value);
        return text;
    }
    const int decimals =
        size == 0.0 ? 0 : std::max(0, 3 - static_cast<int>(std::floor(std::log10(size))));
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string number(text);
    if (number.find('.') != std::string::npos) {
        number.erase(number.find_last_not_of('0') + 1);
        if (number.back() == '.') number.pop_back();
    }
    return number == "-0" ? "0" : number;
}

std::string quantity_label(MapQuantity quantity, const ProjectUnits &units) {
    const std::string stress = units.stress.empty() ? "" : units.stress + ", ";
    switch (quantity) {
        case MapQuantity::kStrength:
            return "Strength factor (≤ 1: failed)";
        case MapQuantity::kSigma1:
            return "Major principal stress #gs#d1#u (" + stress + "compression +)";
        case MapQuantity::kSigma3:
            return "Minor principal stress #gs#d3#u (" + stress + "compression +)";
        case MapQuantity::kDisplacement:
            return units.length.empty() ? "Displacement magnitude"
                                        : "Displacement magnitude (" + units.length + ")";
    }
    return "";
}

std::string bar_label(MapQuantity quantity, const ProjectUnits &units) {
    const auto unit = [](const std::string &u) { return u.empty() ? "" : " (" + u + ")"; };
    switch (quantity) {
        case MapQuantity::kStrength:
            return "Strength factor";
        case MapQuantity::kSigma1:
            return "#gs#d1#u" + unit(units.stress);
        case MapQuantity::kSigma3:
            return "#gs#d3#u" + unit(units.stress);
        case MapQuantity::kDisplacement:
            return "|u|" + unit(units.length);
    }
    return "";
}

std::vector<std::string> figure_notes(const FigureSettings &settings, const SolvedModel &model,
                                      int32_t skipped) {
    // The page shades what the figure hatches, and dots the boundary's midpoints.
    const bool page = settings.page;
    const std::string band = page ? "the shaded band" : "the hatched band";
    std::vector<std::string> notes = {
        std::string(page ? "Shaded grey" : "Hatched") +
            ": within one element length of the boundary, less accurate.",
        std::string(page ? "Boundary dots" : "Boundary line") +
            ": the element midpoints' own values."};
    if (settings.quantity == MapQuantity::kStrength) {
        notes[1] += " Heavy line: strength factor 1.";
        notes.push_back(std::string("Failed rock: in shear, or in tension where outlined and ") +
                        (page ? "shaded" : "cross-hatched") + " in blue (beyond the band).");
    }
    if (model.has_strength()) {
        notes.push_back("Strength factor by the " + strength_criterion_name(model.strength) +
                        " criterion; its constants in the panel" +
                        (model.out_of_plane_criterion
                             ? "; from the greatest and least of #gs#d1#u, #gs#d3#u and #gs#dzz#u."
                             : "."));
    }
    const bool stress =
        settings.quantity == MapQuantity::kSigma1 || settings.quantity == MapQuantity::kSigma3;
    if (stress && !settings.levels_given) {
        notes.push_back("Levels: round steps from the 1st to the 99th percentile beyond " + band +
                        "; the rest in the end bands.");
    }
    notes.push_back("△ greatest, ▽ least value beyond " + band + ".");
    if (settings.mesh || !settings.lines.empty()) {
        std::string marks = settings.mesh ? "Ticks across the boundary: the element ends. " : "";
        if (!settings.lines.empty()) marks += "Purple: the query lines, named at their ends.";
        notes.push_back(marks);
    }
    std::string last;
    if (settings.cross_spacing > 0) last = "Crosses: #gs#d1#u, #gs#d3#u; red: tension. ";
    if (skipped > 0) last += std::to_string(skipped) + " points on element ends left out.";
    if (!last.empty()) notes.push_back(last);
    return notes;
}

std::vector<std::string> figure_panel(const SolvedModel &model, MapQuantity quantity,
                                      const MapExtremes &extremes) {
    const std::string stress = with_unit(model.units.stress);
    std::vector<std::string> panel = {"E " + given(model, model.young_modulus) + stress + ", ν " +
                                      given(model, model.poisson_ratio)};
    add_strength(model, panel);
    add_field(model, panel);
    panel.push_back(model.units.stress.empty()
                        ? "Units: none given (card model)"
                        : "Units: " + model.units.length + ", " + model.units.stress);
    if (extremes.found) {
        const std::string unit =
            quantity == MapQuantity::kStrength
                ? ""
                : with_unit(quantity == MapQuantity::kDisplacement ? model.units.length
                                                                   : model.units.stress);
        panel.push_back("Beyond the hatched band" +
                        (unit.empty() ? "" : " (" + unit.substr(1) + ")") + ":");
        panel.push_back("△ max " + place(extremes.max));
        panel.push_back("▽ min " + place(extremes.min));
    }
    return panel;
}
