// figure_text.h: the words of a map's figure: its labels, notes and panel of the model's constants
#pragma once

#include <string>
#include <vector>

#include "rocklib/solved_model.h"
#include "rokamap/map_extremes.h"
#include "rokamap/map_options.h"

// What the figure draws, beyond the model, grid and field.
struct FigureSettings {
    MapQuantity quantity = MapQuantity::kStrength;
    // Contour levels, ascending; values beyond them fall in the colour bar's end caps.
    std::vector<double> levels;
    // True when the levels were given (--levels), not chosen by default_levels.
    bool levels_given = false;
    // Principal stress crosses every this many grid points; 0 draws none.
    int32_t cross_spacing = 0;
    // True with --mesh: a tick across the boundary at every element end.
    bool mesh = false;
    // The run's query lines, drawn on the map with their names.
    std::vector<ProjectQueryLine> lines;
    // Threads of the field's pixels and of the value files' formatting (0: every core); the
    // outputs are the same at any count.
    int32_t threads = 0;
    // True for the report page, which shades the band and the tension failure and dots the
    // boundary where the figure hatches and lines them.
    bool page = false;
};

// The quantity in words, with its unit where the project gives one (a card model has none).
std::string quantity_label(MapQuantity quantity, const ProjectUnits &units);

// The quantity's symbol and unit, written along the colour bar: "σ#d1#u (MPa)".
std::string bar_label(MapQuantity quantity, const ProjectUnits &units);

// The lines under the figure: how to read it, the strength criterion the factor follows, how a
// stress map's default levels were chosen, the markers of the extremes, the crosses and the
// points left out.
std::vector<std::string> figure_notes(const FigureSettings &settings, const SolvedModel &model,
                                      int32_t skipped);

// The panel beside the plot: the rock's elastic constants, its strength criterion with its
// constants, the field stress, the units, and the mapped quantity's extremes with their places.
// The constants the model gives keep their digits; derived ones and the extremes are written
// by panel_number.
std::vector<std::string> figure_panel(const SolvedModel &model, MapQuantity quantity,
                                      const MapExtremes &extremes);

// A computed `value` to 4 significant digits, without an exponent from 10^-4 to 10^7.
std::string panel_number(double value);
