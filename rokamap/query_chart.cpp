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
constexpr PLINT kZeroLine = 8;  // zero stress: mid grey

// PLplot's predefined line styles.
constexpr PLINT kSolid = 1, kShortDash = 2, kLongDash = 3;

// How a line is drawn, on the chart and in its legend.
struct Pen {
    PLINT colour, style;
    PLFLT width;
};
constexpr Pen kSigma1Pen{kSigma1, kSolid, 4.0};
constexpr Pen kSigma3Pen{kSigma3, kSolid, 4.0};
constexpr Pen kFailurePen{kFailure, kShortDash, 3.0};
constexpr Pen kFactorPen{kFactor, kSolid, 3.0};
constexpr Pen kFactorOnePen{kFailure, kLongDash, 1.5};
constexpr Pen kCrossingPen{kInk, kSolid, 1.5};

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

// Range of the stress axis: the principal stresses, zero, and sigma1 at failure wherever it
// applies, so that the chart shows how far the rock is from failing.
void stress_range(const SolvedModel &model, const QueryLineValues &v, double &low, double &high) {
    low = 0.0;
    high = 0.0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        const MapPointValues &p = v.field.values[k];
        double failure = p.stress_1;
        failure_sigma1(model, p.stress_3, failure);
        low = std::min({low, p.stress_1, p.stress_3, failure});
        high = std::max({high, p.stress_1, p.stress_3, failure});
    }
    if (high - low <= 0.0) high = low + 1.0;
    const double pad = 0.05 * (high - low);
    low -= low < 0.0 ? pad : 0.0;
    high += pad;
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
        case ChartItem::kFailureLine:
            return {"#gs#d1#u at failure for this #gs#d3#u", kFailurePen, false};
        case ChartItem::kFactor:
            return {"Strength factor (lower plot)", kFactorPen, false};
        case ChartItem::kFactorOne:
            return {"Strength factor 1: failure", kFactorOnePen, false};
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
    for (const ChartItem item : items) {
        // A ground's open air is shaded as an opening is.
        const bool air = item == ChartItem::kOpening && model.elements.ground.present;
        text.legend.push_back(air ? "Not rock: in an opening or above the ground"
                                  : legend_key(item).text);
    }
    text.length = v.length;
    stress_range(model, v, text.stress_low, text.stress_high);
    text.has_factor = model.has_strength();
    if (text.has_factor) text.factor_top = factor_top(v);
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

void draw_chart(const SolvedModel &model, const QueryLineValues &v,
                const std::vector<ChartItem> &items, const ChartText &text,
                const ChartLayout &layout) {
    const bool strength = text.has_factor;
    pladv(0);
    const double low = text.stress_low, high = text.stress_high;
    const PageBox &top = layout.stress_frame;
    plvpor(top.x_min, top.x_max, top.y_min, top.y_max);
    plwind(0.0, v.length, low, high);
    draw_stretches(v, low, high);
    if (low < 0.0) {
        use({kZeroLine, kShortDash, 1.0});
        PLFLT xs[2] = {0.0, v.length}, ys[2] = {0.0, 0.0};
        plline(2, xs, ys);
    }
    const auto &values = v.field.values;
    if (strength) {
        use(kFailurePen);
        draw_curve(
            v, [&](size_t k, double &at) { return failure_sigma1(model, values[k].stress_3, at); });
    }
    use(kSigma3Pen);
    draw_curve(v, [&](size_t k, double &at) { return at = values[k].stress_3, true; });
    use(kSigma1Pen);
    draw_curve(v, [&](size_t k, double &at) { return at = values[k].stress_1, true; });
    use({kInk, kSolid, 1.5});
    plschr(0.0, kChartAxisScale);
    draw_axes_box(strength ? "bcst" : "bcnst", layout.x_ticks, "bcnstv", layout.stress_ticks);
    plmtex("l", layout.y_title_offset, 0.5, 0.5, text.stress_label.c_str());
    if (strength) {
        const PageBox &bottom = layout.factor_frame;
        plvpor(bottom.x_min, bottom.x_max, bottom.y_min, bottom.y_max);
        plwind(0.0, v.length, 0.0, text.factor_top);
        draw_stretches(v, 0.0, text.factor_top);
        use(kFactorOnePen);
        PLFLT xs[2] = {0.0, v.length}, ys[2] = {1.0, 1.0};
        plline(2, xs, ys);
        use(kFactorPen);
        draw_curve(v, [&](size_t k, double &at) { return at = v.field.strength_ratio[k], true; });
        use({kInk, kSolid, 1.5});
        plschr(0.0, kChartAxisScale);
        draw_axes_box("bcnst", layout.x_ticks, "bcnstv", layout.factor_ticks);
        plmtex("l", layout.y_title_offset, 0.5, 0.5, text.factor_label.c_str());
    }
    plmtex("b", layout.x_title_offset, 0.5, 0.5, text.x_label.c_str());
    plvpor(0.0, 1.0, 0.0, 1.0);
    plwind(0.0, 1.0, 0.0, 1.0);
    draw_title(layout, text);
    draw_legend(layout, text, items);
}

}  // namespace

std::vector<ChartItem> chart_items(const SolvedModel &model, const QueryLineValues &v) {
    bool rock = false, failure = false;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        rock = true;
        double at = 0.0;
        failure = failure || failure_sigma1(model, v.field.values[k].stress_3, at);
    }
    std::vector<ChartItem> items;
    if (rock) items.insert(items.end(), {ChartItem::kSigma1, ChartItem::kSigma3});
    if (failure) items.push_back(ChartItem::kFailureLine);
    if (rock && model.has_strength()) {
        items.insert(items.end(), {ChartItem::kFactor, ChartItem::kFactorOne});
    }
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
