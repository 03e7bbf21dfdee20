// map_plot.h: the figure of a map through PLplot's cairo devices
#pragma once

#include <string>
#include <vector>

#include "common/output_file.h"
#include "common/status.h"
#include "rocklib/map_field.h"
#include "rocklib/solved_model.h"
#include "rokamap/figure_layout.h"
#include "rokamap/figure_text.h"
#include "rokamap/map_extremes.h"

// Draws the figure in `format` (png, svg or pdf) into the open `output`; an error when PLplot
// lacks the device or did not write the file whole.
Status write_figure(const OutputFile &output, const std::string &format, const SolvedModel &model,
                    const MapGrid &grid, const MapField &field, const FigureSettings &settings);

// Every text of the figure of the map, with the window it draws: what its layout is made for.
// `extremes` are the field's (map_extremes), which the panel names.
FigureText map_figure_text(const SolvedModel &model, const MapGrid &grid, const MapField &field,
                           const FigureSettings &settings, const MapExtremes &extremes);

// The shown quantity on every grid point, row by row: the valid points' own values, and at every
// other point the value of the nearest valid point (so contours meet the openings' outlines
// without a staircase, under the openings drawn over them).
std::vector<double> filled_values(const MapGrid &grid, const MapField &field, MapQuantity quantity);
