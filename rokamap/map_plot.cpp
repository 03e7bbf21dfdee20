// map_plot.cpp: the figure of a map through PLplot's cairo devices
#include "rokamap/map_plot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <utility>

#include "rokamap/boundary_chains.h"
#include "rokamap/map_layers.h"
#include "rokamap/map_levels.h"
#include "rokamap/plot_axes.h"
#include "rokamap/plot_device.h"

namespace {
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
std::string level_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return text;
}

void fill_in(PLINT colour_index, const BandColour &c, std::vector<PLFLT> xs,
             std::vector<PLFLT> ys) {
    plscol0(colour_index, c.r, c.g, c.b);
    plcol0(colour_index);
    plfill(static_cast<PLINT>(xs.size()), xs.data(), ys.data());
}

// The colour bar in its box: a band per level interval, the end caps where values pass the
// levels, the levels at the band edges and the label along the bar.
void draw_colour_bar(const FigureLayout &layout, const FigureText &text, const Bands &bands,
                     const std::vector<BandColour> &colours) {
    const PageBox &body = layout.bar_body;
    const double bands_count = static_cast<double>(bands.edges.size() - 1);
    // World units: a band each up the body, the caps beyond it in the same units.
    const double cap = layout.cap_height / (body.y_max - body.y_min) * bands_count;
    plvpor(body.x_min, body.x_max, body.y_min - layout.cap_height, body.y_max + layout.cap_height);
    plwind(0.0, 1.0, -cap, bands_count + cap);
    for (size_t n = 0; n < colours.size(); ++n) {
        const double low = static_cast<double>(n);
        fill_in(kBand, colours[n], {0, 1, 1, 0}, {low, low, low + 1, low + 1});
    }
    plcol0(kInk);
    plwidth(1.0);
    // A cap: a triangle on the bar's end at `base`, its tip at `tip`, in its end band's colour.
    const auto draw_cap = [](const BandColour &colour, double base, double tip) {
        fill_in(kBand, colour, {0, 1, 0.5}, {base, base, tip});
        plcol0(kInk);
        PLFLT xs[] = {0, 0.5, 1}, ys[] = {base, tip, base};
        plline(3, xs, ys);
    };
    if (bands.low_cap) draw_cap(colours.front(), 0, -cap);
    if (bands.high_cap) draw_cap(colours.back(), bands_count, bands_count + cap);
    plcol0(kInk);
    PLFLT xs[] = {0, 1, 1, 0, 0}, ys[] = {0, 0, bands_count, bands_count, 0};
    plline(5, xs, ys);
    plschr(0.0, kBarScale);
    const double ch = kCharInches * kBarScale;
    for (size_t n = 0; n < text.bar_levels.size(); n += layout.level_step) {
        const double along = (static_cast<double>(n) + cap) / (bands_count + 2.0 * cap);
        plmtex("rv", kLabelGap / ch, along, 0.0, text.bar_levels[n].c_str());
    }
    const double levels_width =
        (layout.bar.x_max - body.x_max) * layout.page.width - (kLineAbove + kLineBelow) * ch;
    plmtex("r", levels_width / ch + kLineAbove, 0.5, 0.5, text.bar_label.c_str());
}

// The title, the quantity, the notes and the panel, on the page.
void draw_page_text(const FigureLayout &layout, const FigureText &text) {
    plvpor(0.0, 1.0, 0.0, 1.0);
    plwind(0.0, 1.0, 0.0, 1.0);
    plcol0(kInk);
    const double page_height = layout.page.height;
    const double ch = kCharInches / page_height;
    plschr(0.0, layout.title_scale);
    plptex(0.5, layout.title.y_max - kLineAbove * ch * layout.title_scale, 1.0, 0.0, 0.5,
           text.title.c_str());
    plschr(0.0, kSubtitleScale);
    plptex(0.5, layout.title.y_min + kLineBelow * ch * kSubtitleScale, 1.0, 0.0, 0.5,
           text.subtitle.c_str());
    plschr(0.0, layout.note_scale);
    for (size_t line = 0; line < text.notes.size(); ++line) {
        plptex(layout.notes.x_min, text_line_y(layout.notes, line, layout.note_scale, page_height),
               1.0, 0.0, 0.0, text.notes[line].c_str());
    }
    plschr(0.0, kNoteScale);
    for (size_t line = 0; line < text.panel.size(); ++line) {
        const size_t column = line / layout.panel_rows, row = line % layout.panel_rows;
        plptex(layout.panel.x_min + static_cast<double>(column) * layout.panel_column_pitch,
               text_line_y(layout.panel, row, kNoteScale, page_height), 1.0, 0.0, 0.0,
               text.panel[line].c_str());
    }
}

// The markers of the greatest and least values, as the panel names them, whole even on the
// window's edge.
void draw_extremes(const MapExtremes &extremes, const MapWindow &w) {
    if (!extremes.found) return;
    // About half a marker at this size, in parts of the window's sides.
    constexpr double kMarkerInset = 0.02;
    plcol0(kInk);
    plschr(0.0, 1.1);
    const auto mark = [&](const PlacedValue &at, const char *glyph) {
        const PlacedValue place = marker_place(at, w, kMarkerInset);
        PLFLT x = place.x, y = place.y;
        plstring(1, &x, &y, glyph);
    };
    mark(extremes.max, "△");
    mark(extremes.min, "▽");
}

void set_page(const std::string &format, const PageSize &page) {
    set_plot_page(format, page.width, page.height);
    plscol0(kInk, 0, 0, 0);
    plscol0(kOpening, 215, 215, 215);
    plscol0(kHatch, 70, 70, 70);
    plscol0(kTension, 180, 0, 0);
    plscol0(kTensionFailure, 20, 50, 230);
    plscol0(kQueryLine, 150, 0, 170);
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

FigureText map_figure_text(const SolvedModel &model, const MapGrid &grid, const MapField &field,
                           const FigureSettings &settings, const MapExtremes &extremes) {
    FigureText text;
    text.title = model.title;
    text.subtitle = quantity_label(settings.quantity, model.units);
    text.bar_label = bar_label(settings.quantity, model.units);
    for (const double level : shade_levels(settings.quantity, settings.levels).edges) {
        text.bar_levels.push_back(level_text(level));
    }
    const std::string length_unit =
        model.units.length.empty() ? "" : " (" + model.units.length + ")";
    text.x_label = "x" + length_unit;
    text.y_label = (model.depth_axis ? "y, depth" : "y") + length_unit;
    text.notes = figure_notes(settings, model, field.skipped);
    text.panel = figure_panel(model, settings.quantity, extremes);
    if (settings.cross_spacing > 0) {
        const StressCrosses crosses = stress_crosses(grid, field, settings.cross_spacing);
        if (!crosses.points.empty()) {
            const std::string unit = model.units.stress.empty() ? "" : " " + model.units.stress;
            text.panel.push_back("Legend cross: #gs#d1#u, #gs#d3#u of " +
                                 panel_number(key_stress(crosses.largest)) + unit);
            text.key_inches = 0.5;  // a first room, made its true size by laid_out_figure
        }
    }
    const MapWindow &w = grid.window;
    text.x_min = w.x_min;
    text.x_max = w.x_max;
    text.y_min = w.y_min;
    text.y_max = w.y_max;
    return text;
}

namespace {
// A page inch in model units, at the frame's equal scales.
double inch_in_model(const FigureLayout &layout, const MapWindow &w) {
    return (w.x_max - w.x_min) / ((layout.frame.x_max - layout.frame.x_min) * layout.page.width);
}

// The figure's text and layout, the legend cross's room made its true size at the plot's scale.
std::pair<FigureText, FigureLayout> laid_out_figure(const SolvedModel &model, const MapGrid &grid,
                                                    const MapField &field,
                                                    const FigureSettings &settings,
                                                    const MapExtremes &extremes) {
    FigureText text = map_figure_text(model, grid, field, settings, extremes);
    FigureLayout layout = figure_layout(text);
    if (text.key_inches > 0.0) {
        const StressCrosses crosses = stress_crosses(grid, field, settings.cross_spacing);
        text.key_inches =
            2.0 * key_stress(crosses.largest) * crosses.scale / inch_in_model(layout, grid.window);
        layout = figure_layout(text);
    }
    return {text, layout};
}

// The figure's drawing, between plinit and plend, of `text` as `layout` places it.
void draw_figure(const SolvedModel &model, const MapGrid &grid, const MapField &field,
                 const FigureSettings &settings, const MapExtremes &extremes,
                 const FigureText &text, const FigureLayout &layout) {
    std::vector<double> values = filled_values(grid, field, settings.quantity);
    const ShadeLevels shade = shade_levels(settings.quantity, settings.levels);
    const Bands bands = shading_bands(shade.edges, values);
    const MapWindow &w = grid.window;

    set_band_colours(shade.colours);
    pladv(0);
    const PageBox &frame = layout.frame;
    // Equal scales on both axes, as the layout made the frame; where y is depth it grows
    // downwards.
    plvpor(frame.x_min, frame.x_max, frame.y_min, frame.y_max);
    if (model.depth_axis) {
        plwind(w.x_min, w.x_max, w.y_max, w.y_min);
    } else {
        plwind(w.x_min, w.x_max, w.y_min, w.y_max);
    }
    const PlotPixels pixels = plot_pixels();
    draw_field(grid, values, bands, pixels, settings.threads);
    draw_near_band(grid, pixels);
    if (settings.quantity == MapQuantity::kStrength) {
        draw_failure_line(PlotGrid(grid, values, pixels));
        draw_tension_failure(grid, field, pixels);
    }
    const StressCrosses crosses = settings.cross_spacing > 0
                                      ? stress_crosses(grid, field, settings.cross_spacing)
                                      : StressCrosses{};
    draw_crosses(grid, field, crosses);
    // Ends closer than a thousandth of a cell are one point of the outline.
    const std::vector<BoundaryChain> chains =
        boundary_chains(model.segments, 1e-3 * (w.x_max - w.x_min) / (grid.columns - 1));
    draw_openings(chains);
    draw_ground(model, w);
    draw_boundary_values(model, settings.quantity, settings.levels,
                         band_colours(settings.quantity, settings.levels));
    draw_outline(chains);
    const double inch = inch_in_model(layout, w);
    if (settings.mesh) draw_marks(element_end_ticks(model.segments, 0.05 * inch));
    draw_query_lines(settings.lines, w, inch);
    draw_extremes(extremes, w);

    plcol0(kInk);
    plwidth(1.5);
    plschr(0.0, kAxisScale);
    draw_axes_box("bcnst", layout.x_ticks, "bcnstv", layout.y_ticks);
    plmtex("b", layout.x_title_offset, 0.5, 0.5, text.x_label.c_str());
    plmtex("l", layout.y_title_offset, 0.5, 0.5, text.y_label.c_str());
    draw_colour_bar(layout, text, bands, shade.colours);
    draw_page_text(layout, text);
    if (!crosses.points.empty()) {
        const double half = key_stress(crosses.largest) * crosses.scale / inch;  // inches
        draw_key_cross(layout.key_x, layout.key_y, half / layout.page.width,
                       half / layout.page.height);
    }
}
}  // namespace

Status write_figure(const OutputFile &output, const std::string &format, const SolvedModel &model,
                    const MapGrid &grid, const MapField &field, const FigureSettings &settings) {
    const MapExtremes extremes = map_extremes(grid, field, settings.quantity);
    const std::pair<FigureText, FigureLayout> figure =
        laid_out_figure(model, grid, field, settings, extremes);
    return write_plot(
        output, format, [&] { set_page(format, figure.second.page); },
        [&] { draw_figure(model, grid, field, settings, extremes, figure.first, figure.second); });
}
