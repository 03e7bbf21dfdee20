// map_plot.cpp: the figure of a map through PLplot's cairo devices
#include "rokamap/map_plot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>

#include "rokamap/boundary_chains.h"
#include "rokamap/map_layers.h"
#include "rokamap/map_levels.h"
#include "rokamap/plot_device.h"

namespace {
// Page: 10 x 8 inches.
constexpr PLFLT kPageInches[2] = {10.0, 8.0};

// The quantity with its unit where the project gives one.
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

Bands shading_bands(const std::vector<double> &levels, std::vector<double> &values) {
    Bands bands;
    bands.edges.assign(levels.begin(), levels.end());
    // Just inside the ends, so the end bands take the values clamped to them.
    const double inset = 1e-9 * (levels.back() - levels.front());
    for (double &value : values) {
        bands.low_cap = bands.low_cap || value < levels.front();
        bands.high_cap = bands.high_cap || value > levels.back();
        value = std::clamp(value, levels.front() + inset, levels.back() - inset);
    }
    return bands;
}

void set_band_colours(const std::vector<BandColour> &colours) {
    std::vector<PLINT> r, g, b;
    for (const BandColour &c : colours) {
        r.push_back(c.r);
        g.push_back(c.g);
        b.push_back(c.b);
    }
    plscmap1(r.data(), g.data(), b.data(), static_cast<PLINT>(r.size()));
}

// A level as the colour bar writes it: as many digits as it has, no more.
void level_label(PLINT, PLFLT value, char *label, PLINT length, PLPointer) {
    std::snprintf(label, static_cast<size_t>(length), "%g", std::fabs(value) < 1e-12 ? 0.0 : value);
}

void draw_colour_bar(MapQuantity quantity, const ProjectUnits &units, const Bands &bands) {
    PLINT options = PL_COLORBAR_SHADE | PL_COLORBAR_SHADE_LABEL;
    if (bands.low_cap) options |= PL_COLORBAR_CAP_LOW;
    if (bands.high_cap) options |= PL_COLORBAR_CAP_HIGH;
    const std::string label = quantity_label(quantity, units);
    const char *labels[] = {label.c_str()};
    PLINT label_options[] = {PL_COLORBAR_LABEL_RIGHT};
    const char *axis_options[] = {"bcvmto"};
    PLFLT ticks[] = {0.0};
    PLINT sub_ticks[] = {0};
    PLINT counts[] = {static_cast<PLINT>(bands.edges.size())};
    const PLFLT *value_arrays[] = {bands.edges.data()};
    PLFLT width = 0.0, height = 0.0;
    plslabelfunc(level_label, nullptr);
    plcol0(kInk);
    plwidth(1.0);
    // The caps take the colours of the end bands (the ends of colour map 1).
    // 55 % of the page's height whatever the plot's, so that a wide window's short plot does not
    // crowd the labels; the bar's length is given as a fraction of the plot's height.
    PLFLT vx_min, vx_max, vy_min, vy_max;
    plgvpd(&vx_min, &vx_max, &vy_min, &vy_max);
    const PLFLT length = 0.55 / (vy_max - vy_min);
    plcolorbar(&width, &height, options, PL_POSITION_RIGHT, 0.04, 0.0, 0.04, length, 0, kInk, 1,
               0.0, 1.0, 0, 0.0, 1, label_options, labels, 1, axis_options, ticks, sub_ticks,
               counts, value_arrays);
    plslabelfunc(nullptr, nullptr);
}

// The model title over the figure, in a smaller size when a long title would overrun the page.
void fit_title(const std::string &title) {
    // At this size the page holds 56 capitals of the cairo devices' sans-serif face.
    constexpr double kFullSize = 1.15;
    constexpr double kFullSizeCharacters = 56.0;
    const double characters = static_cast<double>(title.size());
    plschr(0.0, characters > kFullSizeCharacters ? kFullSize * kFullSizeCharacters / characters
                                                 : kFullSize);
    // Centred on the page, not on the plot, so that the longest title still fits.
    PLFLT vx_min, vx_max, vy_min, vy_max;
    plgvpd(&vx_min, &vx_max, &vy_min, &vy_max);
    plmtex("t", 2.6, (0.5 - vx_min) / (vx_max - vx_min), 0.5, title.c_str());
}

void set_page(const std::string &format) {
    set_plot_page(format, kPageInches[0], kPageInches[1]);
    plscol0(kInk, 0, 0, 0);
    plscol0(kOpening, 215, 215, 215);
    plscol0(kHatch, 70, 70, 70);
    plscol0(kTension, 180, 0, 0);
}
}  // namespace

std::vector<double> filled_values(const MapGrid &grid, const MapField &field,
                                  MapQuantity quantity) {
    const size_t count = grid.x.size();
    std::vector<double> values(count, 0.0);
    std::vector<uint8_t> done(count, 0);
    std::deque<size_t> front;
    for (size_t k = 0; k < count; ++k) {
        if (field.valid[k] == 0) continue;
        values[k] = shown_value(quantity, field, k);
        done[k] = 1;
        front.push_back(k);
    }
    // Breadth-first from the valid points: each other point takes its nearest one's value.
    while (!front.empty()) {
        const size_t k = front.front();
        front.pop_front();
        const int32_t row = static_cast<int32_t>(k / grid.columns);
        const int32_t column = static_cast<int32_t>(k % grid.columns);
        const int32_t steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto &step : steps) {
            const int32_t c = column + step[0], r = row + step[1];
            if (c < 0 || r < 0 || c >= grid.columns || r >= grid.rows) continue;
            const size_t n = static_cast<size_t>(r) * grid.columns + c;
            if (done[n] != 0) continue;
            done[n] = 1;
            values[n] = values[k];
            front.push_back(n);
        }
    }
    return values;
}

std::vector<std::string> figure_notes(const FigureSettings &settings, const MapModel &model,
                                      int32_t skipped) {
    std::vector<std::string> notes = {
        "Hatched: within one element length of the boundary, less accurate.",
        "Boundary line: the element midpoints' own values."};
    if (settings.quantity == MapQuantity::kStrength) notes[1] += " Heavy line: strength factor 1.";
    if (model.has_strength()) notes.push_back(strength_description(model.strength) + ".");
    std::string last;
    if (settings.cross_spacing > 0) last = "Crosses: #gs#d1#u, #gs#d3#u; red: tension. ";
    if (skipped > 0) last += std::to_string(skipped) + " points on element ends left out.";
    if (!last.empty()) notes.push_back(last);
    return notes;
}

namespace {
// The figure's drawing, between plinit and plend.
void draw_figure(const MapModel &model, const MapGrid &grid, const MapField &field,
                 const FigureSettings &settings) {
    std::vector<double> values = filled_values(grid, field, settings.quantity);
    const ShadeLevels shade = shade_levels(settings.quantity, settings.levels);
    const Bands bands = shading_bands(shade.edges, values);
    const MapWindow &w = grid.window;

    set_band_colours(shade.colours);
    pladv(0);
    plschr(0.0, 1.0);
    // Equal scales on both axes; where y is depth it grows downwards.
    plvpas(0.10, 0.80, 0.20, 0.88, (w.y_max - w.y_min) / (w.x_max - w.x_min));
    if (model.depth_axis) {
        plwind(w.x_min, w.x_max, w.y_max, w.y_min);
    } else {
        plwind(w.x_min, w.x_max, w.y_min, w.y_max);
    }
    const PlotPixels pixels = plot_pixels();
    draw_field(grid, values, bands, pixels, settings.threads);
    draw_near_band(grid, pixels);
    if (settings.quantity == MapQuantity::kStrength)
        draw_failure_line(PlotGrid(grid, values, pixels));
    if (settings.cross_spacing > 0) draw_crosses(grid, field, settings.cross_spacing);
    // Ends closer than a thousandth of a cell are one point of the outline.
    const std::vector<BoundaryChain> chains =
        boundary_chains(model.segments, 1e-3 * (w.x_max - w.x_min) / (grid.columns - 1));
    draw_openings(chains);
    draw_boundary_values(model, settings.quantity, settings.levels,
                         band_colours(settings.quantity, settings.levels));
    draw_outline(chains);

    plcol0(kInk);
    plwidth(1.5);
    plbox("bcnst", 0.0, 0, "bcnstv", 0.0, 0);
    const std::string length_unit =
        model.units.length.empty() ? "" : " (" + model.units.length + ")";
    plmtex("b", 3.2, 0.5, 0.5, ("x" + length_unit).c_str());
    plmtex("l", 4.5, 0.5, 0.5, ((model.depth_axis ? "y, depth" : "y") + length_unit).c_str());
    fit_title(model.title);
    plschr(0.0, 0.9);
    plmtex("t", 1.0, 0.5, 0.5, quantity_label(settings.quantity, model.units).c_str());
    plschr(0.0, 0.75);
    const std::vector<std::string> notes = figure_notes(settings, model, field.skipped);
    for (size_t line = 0; line < notes.size(); ++line) {
        plmtex("b", 5.8 + 1.35 * static_cast<PLFLT>(line), 0.0, 0.0, notes[line].c_str());
    }
    plschr(0.0, 0.85);
    draw_colour_bar(settings.quantity, model.units, bands);
}
}  // namespace

Status write_figure(const OutputFile &output, const std::string &format, const MapModel &model,
                    const MapGrid &grid, const MapField &field, const FigureSettings &settings) {
    return write_plot(
        output, format, [&] { set_page(format); },
        [&] { draw_figure(model, grid, field, settings); });
}
