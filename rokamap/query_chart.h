// query_chart.h: the chart of a query line through PLplot's cairo devices
#pragma once

#include <string>

#include "rokamap/map_model.h"
#include "rokamap/query_line.h"

// Writes the chart of the line to `path` in `format` (png or svg): sigma1 and sigma3 against the
// distance along the line, with the rock's sigma1 at failure and (on the right axis) the strength
// factor when the model gives a strength; the boundary crossings as vertical lines, the stretch
// within one element length of the boundary shaded, the openings grey with gaps in the curves;
// the axes name the model's units where it has them.
// The file takes the place of an older one only when PLplot has written it whole. Returns false,
// with a message on standard error, when the device cannot write it.
bool write_query_chart(const std::string &path, const std::string &format, const MapModel &model,
                       const QueryLineValues &values);
