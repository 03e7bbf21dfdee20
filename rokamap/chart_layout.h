// chart_layout.h: where a query line's chart puts its title, its stress, strength factor and
// displacement plots, their axes, its notes and its legend
//
// A pure function of the chart's texts and ranges, as figure_layout is of the map's: the page is
// as tall as its parts, so no band of it stays empty, and the parts do not overlap.
#pragma once

#include <string>
#include <vector>

#include "rokamap/figure_layout.h"

// The chart's page width (inches); its height follows the parts.
constexpr double kChartWidthInches = 10.0;
// Character scales of the chart's axes and legend.
constexpr double kChartAxisScale = 0.8;
constexpr double kLegendScale = 0.75;
constexpr double kChartNoteScale = 0.75;

// Every text of the chart and the ranges its axes span.
struct ChartText {
    std::string title, subtitle;
    std::string x_label, stress_label, factor_label, displacement_label;
    // One per entry, in order.
    std::vector<std::string> legend;
    double length = 1.0;
    double stress_low = 0.0, stress_high = 1.0;
    // The strength factor's plot, below the stresses', when the model gives a strength.
    bool has_factor = false;
    double factor_top = 1.5;
    // The displacements' plot, lowest, when the line has rock.
    bool has_displacement = false;
    double displacement_low = 0.0, displacement_high = 1.0;
    // Texts under the plots, above the legend, each wrapped to the page's width.
    std::vector<std::string> notes;
};

// An entry of the legend: its sample (a line or a filled box) and where its text starts.
struct LegendSlot {
    PageBox sample;
    double text_x = 0.0, text_y = 0.0;
};

struct ChartLayout {
    PageSize page;
    PageBox title;
    // The stresses' frame, and below it on the same distances the strength factor's and then the
    // displacements' (each empty without its plot); the axes with their labels and titles around
    // them all, the distances' labels under the lowest frame.
    PageBox stress_frame, factor_frame, displacement_frame, axes;
    AxisTicks x_ticks, stress_ticks, factor_ticks, displacement_ticks;
    // Distances of the axes' titles from their frames, in character heights at kChartAxisScale.
    double x_title_offset = 0.0, y_title_offset = 0.0;
    // The notes' lines (wrapped at spaces), from the left margin of their box, at
    // kChartNoteScale.
    std::vector<std::string> note_lines;
    PageBox notes;
    PageBox legend;
    std::vector<LegendSlot> slots;
};

ChartLayout chart_layout(const ChartText &text);
