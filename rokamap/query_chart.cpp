// query_chart.cpp: the chart of a query line through PLplot's cairo devices
#include "rokamap/query_chart.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "rokamap/chart_layout.h"
#include "rokamap/plot_axes.h"
#include "rokamap/plot_device.h"
#include "rokamap/strength_line.h"

namespace {
// Colour map 0 entries the chart sets.
constexpr PLINT kInk = 1;       // axes, text, crossings: black
constexpr PLINT kOpening = 2;   // inside an opening: light grey, as on the map
constexpr PLINT kNear = 3;      // within one element length of the boundary: pale yellow
constexpr PLINT kSigma1 = 4;    // dark blue
constexpr PLINT kSigma3 = 5;    // orange
constexpr PLINT kFailure = 6;   // sigma1 at failure: dark red
constexpr PLINT kFactor = 7;    // strength factor: green
constexpr PLINT kZeroLine = 8;  // zero stress or displacement: mid grey
constexpr PLINT kSigmaZz = 9;   // the stress along the axis: purple
constexpr PLINT kUx = 10;       // teal
constexpr PLINT kUy = 11;       // brown

// PLplot's predefined line styles.
constexpr PLINT kSolid = 1, kShortDash = 2, kLongDash = 3;

// How a line is drawn, on the chart and in its legend.
struct Pen {
    PLINT colour, style;
    PLFLT width;
};
constexpr Pen kSigma1Pen{kSigma1, kSolid, 4.0};
constexpr Pen kSigma3Pen{kSigma3, kSolid, 4.0};
constexpr Pen kSigmaZzPen{kSigmaZz, kSolid, 3.0};
constexpr Pen kFailurePen{kFailure, kShortDash, 3.0};
constexpr Pen kFactorPen{kFactor, kSolid, 3.0};
constexpr Pen kFactorOnePen{kFailure, kLongDash, 1.5};
constexpr Pen kCrossingPen{kInk, kSolid, 1.5};
constexpr Pen kUxPen{kUx, kSolid, 3.0};
constexpr Pen kUyPen{kUy, kSolid, 3.0};

// A stretch of the line of one kind of point.
enum class StretchKind { kRock, kNear, kOpening };
struct Stretch {
    StretchKind kind;
    double start, end;
};

StretchKind kind_of(const QueryLineValues &v, size_t k) {
    if (v.points.place[k] == PointPlace::kOpening) return StretchKind::kOpening;
    return v.points.near_boundary[k] != 0 ? StretchKind::kNear : StretchKind::kRock;
}

// The line cut where its points change kind: at a crossing between the two points when there is
// one (an opening's edge), else halfway.
std::vector<Stretch> stretches_of(const QueryLineValues &v) {
    std::vector<Stretch> stretches = {{kind_of(v, 0), 0.0, v.length}};
    for (size_t k = 1; k < v.distance.size(); ++k) {
        const StretchKind kind = kind_of(v, k);
        if (kind == stretches.back().kind) continue;
        const double a = v.distance[k - 1], b = v.distance[k];
        double cut = 0.5 * (a + b);
        for (double c : v.crossings) {
            if (c >= a && c <= b) cut = c;
        }
        stretches.back().end = cut;
        stretches.push_back({kind, cut, v.length});
    }
    return stretches;
}

// Draws `value` over every run of points where it exists: valid rock points, and `value`
// returning true; a point without a value breaks the curve.
void draw_curve(const QueryLineValues &v, const std::function<bool(size_t, double &)> &value) {
    std::vector<PLFLT> x, y;
    const auto flush = [&]() {
        if (x.size() > 1) plline(static_cast<PLINT>(x.size()), x.data(), y.data());
        x.clear();
        y.clear();
    };
    for (size_t k = 0; k < v.distance.size(); ++k) {
        double at = 0.0;
        if (v.field.valid[k] == 0 || !value(k, at)) {
            flush();
            continue;
        }
        x.push_back(v.distance[k]);
        y.push_back(at);
    }
    flush();
}

// [low, high] (which holds zero) opened a little beyond the values, the lower end only below
// zero; a span of one value becomes a unit's.
void padded_range(double &low, double &high) {
    if (high - low <= 0.0) high = low + 1.0;
    const double pad = 0.05 * (high - low);
    low -= low < 0.0 ? pad : 0.0;
    high += pad;
}

// Range of the stress axis: the principal stresses, zero, and sigma1 at failure wherever it
// applies, so that the chart shows how far the rock is from failing.
void stress_range(const SolvedModel &model, const QueryLineValues &v, double &low, double &high) {
    low = 0.0;
    high = 0.0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        const MapPointValues &p = v.field.values[k];
        double failure = p.stress_1;
        failure_sigma1(model, p.stress_3, v.field.sigma_zz[k], failure);
        // The stress along the axis only where it is drawn.
        const double axis = model.out_of_plane_criterion ? v.field.sigma_zz[k] : p.stress_1;
        low = std::min({low, p.stress_1, p.stress_3, failure, axis});
        high = std::max({high, p.stress_1, p.stress_3, failure, axis});
    }
    padded_range(low, high);
}

// Range of the displacements' axis: ux, uy and zero.
void displacement_range(const QueryLineValues &v, double &low, double &high) {
    low = 0.0;
    high = 0.0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        const MapPointValues &p = v.field.values[k];
        low = std::min({low, p.disp_x, p.disp_y});
        high = std::max({high, p.disp_x, p.disp_y});
    }
    padded_range(low, high);
}

// Top of the strength factor axis: the largest factor beyond one element length of the boundary
// (the near points' artefacts, where sigma1 nears zero, would flatten the rest), at least 1.5 so
// that the failure line at 1 shows.
double factor_top(const QueryLineValues &v) {
    double interior = 0.0, all = 0.0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        all = std::max(all, v.field.strength_ratio[k]);
        if (v.points.near_boundary[k] == 0)
            interior = std::max(interior, v.field.strength_ratio[k]);
    }
    return 1.05 * std::max(1.5, interior > 0.0 ? interior : std::min(all, 10.0));
}

void set_page(const std::string &format, const PageSize &page) {
    set_plot_page(format, page.width, page.height);
    plscol0(kInk, 0, 0, 0);
    plscol0(kOpening, 215, 215, 215);
    plscol0(kNear, 250, 236, 170);
    plscol0(kSigma1, 20, 60, 170);
    plscol0(kSigma3, 230, 120, 0);
    plscol0(kFailure, 170, 0, 0);
    plscol0(kFactor, 0, 135, 60);
    plscol0(kZeroLine, 140, 140, 140);
    plscol0(kSigmaZz, 130, 50, 160);
    plscol0(kUx, 0, 150, 160);
    plscol0(kUy, 140, 80, 20);
}

void fill_stretches(const std::vector<Stretch> &stretches, double low, double high) {
    for (const Stretch &s : stretches) {
        if (s.kind == StretchKind::kRock) continue;
        plcol0(s.kind == StretchKind::kOpening ? kOpening : kNear);
        PLFLT x[4] = {s.start, s.end, s.end, s.start};
        PLFLT y[4] = {low, low, high, high};
        plfill(4, x, y);
    }
}

void draw_vertical(double x, double low, double high) {
    PLFLT xs[2] = {x, x}, ys[2] = {low, high};
    plline(2, xs, ys);
}

void use(const Pen &pen) {
    plcol0(pen.colour);
    pllsty(pen.style);
    plwidth(pen.width);
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", std::fabs(value) < 1e-12 ? 0.0 : value);
    return text;
}

// How an item is drawn and named in the legend; a filled box where `box`.
struct LegendKey {
    const char *text;
    Pen pen;
    bool box;
};
LegendKey legend_key(ChartItem item) {
    switch (item) {
        case ChartItem::kSigma1:
            return {"#gs#d1#u", kSigma1Pen, false};
        case ChartItem::kSigma3:
            return {"#gs#d3#u", kSigma3Pen, false};
        case ChartItem::kSigmaZz:
            return {"#gs#dzz#u", kSigmaZzPen, false};
        case ChartItem::kFailureLine:
            return {"#gs#d1#u at failure for this #gs#d3#u", kFailurePen, false};
        case ChartItem::kFactor:
            return {"Strength factor (middle plot)", kFactorPen, false};
        case ChartItem::kFactorOne:
            return {"Strength factor 1: failure", kFactorOnePen, false};
        case ChartItem::kUx:
            return {"u#dx#u", kUxPen, false};
        case ChartItem::kUy:
            return {"u#dy#u", kUyPen, false};
        case ChartItem::kCrossing:
            return {"Boundary crossing", kCrossingPen, false};
        case ChartItem::kNear:
            return {"Within one element length of the boundary: less accurate",
                    {kNear, kSolid, 1.0},
                    true};
        case ChartItem::kOpening:
            return {"Inside an opening", {kOpening, kSolid, 1.0}, true};
    }
    return {"", kCrossingPen, false};
}

// " (UNIT)", or nothing for a model without units.
std::string unit_suffix(const std::string &unit) {
    return unit.empty() ? "" : " (" + unit + ")";
}

ChartText chart_text(const SolvedModel &model, const QueryLineValues &v,
                     const std::vector<ChartItem> &items) {
    ChartText text;
    const std::string from = "(" + number(v.line.from[0]) + ", " + number(v.line.from[1]) + ")";
    const std::string to = "(" + number(v.line.to[0]) + ", " + number(v.line.to[1]) + ")";
    text.title = model.title + " - " + v.line.name;
    text.subtitle = from + " to " + to + ", " + std::to_string(v.line.points) + " points";
    text.x_label = "Distance along the line from " + from + unit_suffix(model.units.length);
    const std::string stress = model.units.stress.empty() ? "" : model.units.stress + "; ";
    text.stress_label = "Principal stress (" + stress + "compression +)";
    text.factor_label = "Strength factor";
    text.displacement_label = "Displacement" + unit_suffix(model.units.length);
    for (const ChartItem item : items) {
        // Where the criterion takes the stress along the axis, the line is for the least stress;
        // a ground's open air is shaded as an opening is.
        const bool least = item == ChartItem::kFailureLine && model.out_of_plane_criterion;
        const bool air = item == ChartItem::kOpening && model.elements.ground.present;
        text.legend.push_back(least ? "#gs#d1#u at failure for the least of #gs#d3#u, #gs#dzz#u"
                              : air ? "Not rock: in an opening or above the ground"
                                    : legend_key(item).text);
    }
    text.length = v.length;
    stress_range(model, v, text.stress_low, text.stress_high);
    // The lower plots as the legend lists them: none for a line without rock.
    const auto listed = [&](ChartItem item) {
        return std::find(items.begin(), items.end(), item) != items.end();
    };
    text.has_factor = listed(ChartItem::kFactor);
    if (text.has_factor) text.factor_top = factor_top(v);
    text.has_displacement = listed(ChartItem::kUx);
    if (text.has_displacement) {
        displacement_range(v, text.displacement_low, text.displacement_high);
        const std::string note = displacement_note(model);
        if (!note.empty()) text.notes.push_back(note);
    }
    return text;
}

void draw_legend(const ChartLayout &layout, const ChartText &text,
                 const std::vector<ChartItem> &items) {
    plschr(0.0, kLegendScale);
    for (size_t n = 0; n < items.size(); ++n) {
        const LegendKey key = legend_key(items[n]);
        const PageBox &sample = layout.slots[n].sample;
        if (key.box) {
            plcol0(key.pen.colour);
            PLFLT xs[4] = {sample.x_min, sample.x_max, sample.x_max, sample.x_min};
            PLFLT ys[4] = {sample.y_min, sample.y_min, sample.y_max, sample.y_max};
            plfill(4, xs, ys);
        } else {
            use(key.pen);
            const PLFLT middle = 0.5 * (sample.y_min + sample.y_max);
            PLFLT xs[2] = {sample.x_min, sample.x_max}, ys[2] = {middle, middle};
            plline(2, xs, ys);
        }
        use({kInk, kSolid, 1.0});
        plptex(layout.slots[n].text_x, layout.slots[n].text_y, 1.0, 0.0, 0.0,
               text.legend[n].c_str());
    }
}

void draw_title(const ChartLayout &layout, const ChartText &text) {
    const double ch = kCharInches / layout.page.height;
    plcol0(kInk);
    plschr(0.0, 0.95);
    plptex(0.5, layout.title.y_max - kLineAbove * ch * 0.95, 1.0, 0.0, 0.5, text.title.c_str());
    plschr(0.0, 0.75);
    plptex(0.5, layout.title.y_min + kLineBelow * ch * 0.75, 1.0, 0.0, 0.5, text.subtitle.c_str());
}

// The current viewport's crossings and shaded stretches, from `low` to `high` on its y axis.
void draw_stretches(const QueryLineValues &v, double low, double high) {
    fill_stretches(stretches_of(v), low, high);
    use(kCrossingPen);
    for (double c : v.crossings) draw_vertical(c, low, high);
}

// The current viewport's zero, dashed grey, where its axis from `low` passes it.
void draw_zero_line(double length, double low) {
    if (low >= 0.0) return;
    use({kZeroLine, kShortDash, 1.0});
    PLFLT xs[2] = {0.0, length}, ys[2] = {0.0, 0.0};
    plline(2, xs, ys);
}

// The frame's box with its y axis titled `label`; the distances' labels where `lowest`.
void draw_frame_axes(const ChartLayout &layout, const AxisTicks &y_ticks, const std::string &label,
                     bool lowest) {
    use({kInk, kSolid, 1.5});
    plschr(0.0, kChartAxisScale);
    draw_axes_box(lowest ? "bcnst" : "bcst", layout.x_ticks, "bcnstv", y_ticks);
    plmtex("l", layout.y_title_offset, 0.5, 0.5, label.c_str());
}

void use_frame(const PageBox &frame, double length, double low, double high) {
    plvpor(frame.x_min, frame.x_max, frame.y_min, frame.y_max);
    plwind(0.0, length, low, high);
}

void draw_chart(const SolvedModel &model, const QueryLineValues &v,
                const std::vector<ChartItem> &items, const ChartText &text,
                const ChartLayout &layout) {
    const bool strength = text.has_factor, displacement = text.has_displacement;
    pladv(0);
    const double low = text.stress_low, high = text.stress_high;
    use_frame(layout.stress_frame, v.length, low, high);
    draw_stretches(v, low, high);
    draw_zero_line(v.length, low);
    const auto &values = v.field.values;
    if (strength) {
        use(kFailurePen);
        draw_curve(v, [&](size_t k, double &at) {
            return failure_sigma1(model, values[k].stress_3, v.field.sigma_zz[k], at);
        });
    }
    if (model.out_of_plane_criterion) {
        use(kSigmaZzPen);
        draw_curve(v, [&](size_t k, double &at) { return at = v.field.sigma_zz[k], true; });
    }
    use(kSigma3Pen);
    draw_curve(v, [&](size_t k, double &at) { return at = values[k].stress_3, true; });
    use(kSigma1Pen);
    draw_curve(v, [&](size_t k, double &at) { return at = values[k].stress_1, true; });
    draw_frame_axes(layout, layout.stress_ticks, text.stress_label, !strength && !displacement);
    if (strength) {
        use_frame(layout.factor_frame, v.length, 0.0, text.factor_top);
        draw_stretches(v, 0.0, text.factor_top);
        use(kFactorOnePen);
        PLFLT xs[2] = {0.0, v.length}, ys[2] = {1.0, 1.0};
        plline(2, xs, ys);
        use(kFactorPen);
        draw_curve(v, [&](size_t k, double &at) { return at = v.field.strength_ratio[k], true; });
        draw_frame_axes(layout, layout.factor_ticks, text.factor_label, !displacement);
    }
    if (displacement) {
        const double u_low = text.displacement_low, u_high = text.displacement_high;
        use_frame(layout.displacement_frame, v.length, u_low, u_high);
        draw_stretches(v, u_low, u_high);
        draw_zero_line(v.length, u_low);
        use(kUxPen);
        draw_curve(v, [&](size_t k, double &at) { return at = values[k].disp_x, true; });
        use(kUyPen);
        draw_curve(v, [&](size_t k, double &at) { return at = values[k].disp_y, true; });
        draw_frame_axes(layout, layout.displacement_ticks, text.displacement_label, true);
    }
    plmtex("b", layout.x_title_offset, 0.5, 0.5, text.x_label.c_str());
    plvpor(0.0, 1.0, 0.0, 1.0);
    plwind(0.0, 1.0, 0.0, 1.0);
    draw_title(layout, text);
    plcol0(kInk);
    plschr(0.0, kChartNoteScale);
    for (size_t n = 0; n < layout.note_lines.size(); ++n) {
        plptex(layout.notes.x_min,
               text_line_y(layout.notes, n, kChartNoteScale, layout.page.height), 1.0, 0.0, 0.0,
               layout.note_lines[n].c_str());
    }
    draw_legend(layout, text, items);
}

}  // namespace

std::vector<ChartItem> chart_items(const SolvedModel &model, const QueryLineValues &v) {
    bool rock = false, failure = false;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        rock = true;
        double at = 0.0;
        failure =
            failure || failure_sigma1(model, v.field.values[k].stress_3, v.field.sigma_zz[k], at);
    }
    std::vector<ChartItem> items;
    if (rock) items.insert(items.end(), {ChartItem::kSigma1, ChartItem::kSigma3});
    if (rock && model.out_of_plane_criterion) items.push_back(ChartItem::kSigmaZz);
    if (failure) items.push_back(ChartItem::kFailureLine);
    if (rock && model.has_strength()) {
        items.insert(items.end(), {ChartItem::kFactor, ChartItem::kFactorOne});
    }
    if (rock) items.insert(items.end(), {ChartItem::kUx, ChartItem::kUy});
    if (!v.crossings.empty()) items.push_back(ChartItem::kCrossing);
    bool near = false, opening = false;
    for (const Stretch &s : stretches_of(v)) {
        near = near || s.kind == StretchKind::kNear;
        opening = opening || s.kind == StretchKind::kOpening;
    }
    if (near) items.push_back(ChartItem::kNear);
    if (opening) items.push_back(ChartItem::kOpening);
    return items;
}

std::string displacement_note(const SolvedModel &model) {
    if (!model.elements.ground.present) return "";
    return "Under a net load beside a ground surface the displacements are referred to an "
           "arbitrary datum: read settlements as differences along the line.";
}

ChartLayout query_chart_layout(const SolvedModel &model, const QueryLineValues &values) {
    return chart_layout(chart_text(model, values, chart_items(model, values)));
}

Status write_query_chart(const OutputFile &output, const std::string &format,
                         const SolvedModel &model, const QueryLineValues &values) {
    const std::vector<ChartItem> items = chart_items(model, values);
    const ChartText text = chart_text(model, values, items);
    const ChartLayout layout = chart_layout(text);
    return write_plot(
        output, format, [&] { set_page(format, layout.page); },
        [&] { draw_chart(model, values, items, text, layout); });
}
