// query_chart.h: the chart of a query line through PLplot's cairo devices
#pragma once

#include <string>

#include "common/output_file.h"
#include "common/status.h"
#include "rokamap/map_model.h"
#include "rokamap/query_line.h"

// Draws the chart of the line in `format` (png or svg): sigma1 and sigma3 against the
// distance along the line, with the rock's sigma1 at failure and (on the right axis) the strength
// factor when the model gives a strength; the boundary crossings as vertical lines, the stretch
// within one element length of the boundary shaded, the openings grey with gaps in the curves;
// the axes name the model's units where it has them.
// Drawn into the open `output`; an error when PLplot lacks the device or did not write the file
// whole.
Status write_query_chart(const OutputFile &output, const std::string &format, const MapModel &model,
                         const QueryLineValues &values);
