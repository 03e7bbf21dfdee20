// query_chart.h: the chart of a query line through PLplot's cairo devices
#pragma once

#include <string>
#include <vector>

#include "common/output_file.h"
#include "common/status.h"
#include "rocklib/query_line.h"
#include "rocklib/solved_model.h"
#include "rokamap/chart_layout.h"

// What a chart can draw; its legend lists those it draws.
enum class ChartItem {
    kSigma1,
    kSigma3,
    kSigmaZz,      // the stress along the axis, where the criterion takes it
    kFailureLine,  // sigma1 at failure for each point's sigma3 (or the least of it and sigma_zz)
    kFactor,       // the strength factor, on its own plot
    kFactorOne,    // the strength factor's failure line at 1
    kUx,           // the displacements, on their own plot
    kUy,
    kCrossing,  // where the line meets the boundary
    kNear,      // within one element length of the boundary, shaded
    kOpening,   // inside an opening, shaded grey
};

// The items the chart of `values` draws, in the legend's order: the stresses where the line has
// rock (sigma_zz too where the criterion takes it), the failure line where the criterion gives one,
// the factor where the model has a strength, the displacements where the line has rock, the
// crossings, near stretches and openings the line has.
std::vector<ChartItem> chart_items(const SolvedModel &model, const QueryLineValues &values);

// The note under a line's displacements: with a ground surface they are referred to an arbitrary
// datum, so that only their differences along the line mean anything; empty without a ground.
std::string displacement_note(const SolvedModel &model);

// The chart's layout (chart_layout) for these values.
ChartLayout query_chart_layout(const SolvedModel &model, const QueryLineValues &values);

// Draws the chart of the line in `format` (png, svg or pdf): sigma1 and sigma3 against the
// distance along the line, with the rock's sigma1 at failure when the model gives a strength,
// and then under them the strength factor on its own axis and lowest the displacements ux and
// uy as computed (displacement_note under them), the same distances across; the
// boundary crossings as vertical lines, the stretch within one element length of the boundary
// shaded, the openings grey with gaps in the curves; the axes name the model's units where it
// has them. Drawn into the open `output`; an error when PLplot lacks the device or did not write
// the file whole.
Status write_query_chart(const OutputFile &output, const std::string &format,
                         const SolvedModel &model, const QueryLineValues &values);
