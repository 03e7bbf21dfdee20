// map_plot.h: the figure of a map through PLplot's cairo devices
#pragma once

#include <string>
#include <vector>

#include "common/output_file.h"
#include "common/status.h"
#include "rokamap/map_field.h"
#include "rokamap/map_model.h"
#include "rokamap/map_options.h"

// What the figure draws, beyond the model, grid and field.
struct FigureSettings {
    MapQuantity quantity = MapQuantity::kStrength;
    // Contour levels, ascending; values beyond them fall in the colour bar's end caps.
    std::vector<double> levels;
    // Principal stress crosses every this many grid points; 0 draws none.
    int32_t cross_spacing = 0;
    // Threads of the field's pixels and of the value files' formatting (0: every core); the
    // outputs are the same at any count.
    int32_t threads = 0;
};

// Draws the figure in `format` (png, svg or pdf) into the open `output`; an error when PLplot
// lacks the device or did not write the file whole.
Status write_figure(const OutputFile &output, const std::string &format, const MapModel &model,
                    const MapGrid &grid, const MapField &field, const FigureSettings &settings);

// The lines under the figure: how to read it, the rock's strength criterion when it has one, the
// crosses and the points left out.
std::vector<std::string> figure_notes(const FigureSettings &settings, const MapModel &model,
                                      int32_t skipped);

// The shown quantity on every grid point, row by row: the valid points' own values, and at every
// other point the value of the nearest valid point (so contours meet the openings' outlines
// without a staircase, under the openings drawn over them).
std::vector<double> filled_values(const MapGrid &grid, const MapField &field, MapQuantity quantity);
