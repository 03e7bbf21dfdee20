// query_chart.cpp: the chart of a query line through PLplot's cairo devices
#include "rokamap/query_chart.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "rokamap/plot_device.h"
#include "rokamap/strength_line.h"

namespace {
// Page: 10 x 6 inches.
constexpr PLFLT kPageInches[2] = {10.0, 6.0};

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
constexpr Pen kFactorPen{kFactor, kLongDash, 3.0};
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
void stress_range(const MapModel &model, const QueryLineValues &v, double &low, double &high) {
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

void set_page(const std::string &format) {
    set_plot_page(format, kPageInches[0], kPageInches[1]);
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

void draw_legend(bool has_strength) {
    struct Entry {
        const char *text;
        Pen pen;
        bool box;
    };
    std::vector<Entry> entries = {{"#gs#d1#u", kSigma1Pen, false}, {"#gs#d3#u", kSigma3Pen, false}};
    if (has_strength) {
        entries.push_back({"#gs#d1#u at failure for this #gs#d3#u", kFailurePen, false});
        entries.push_back({"Strength factor (right axis)", kFactorPen, false});
    }
    entries.push_back({"Boundary crossing", kCrossingPen, false});
    entries.push_back({"Near the boundary: less accurate", {kNear, kSolid, 1.0}, true});
    entries.push_back({"Inside an opening", {kOpening, kSolid, 1.0}, true});
    const PLINT count = static_cast<PLINT>(entries.size());
    std::vector<PLINT> options, colours, styles, patterns, text_colours;
    std::vector<PLFLT> widths, scales;
    std::vector<const char *> texts;
    for (const Entry &e : entries) {
        options.push_back(e.box ? PL_LEGEND_COLOR_BOX : PL_LEGEND_LINE);
        colours.push_back(e.pen.colour);
        styles.push_back(e.pen.style);
        widths.push_back(e.pen.width);
        patterns.push_back(0);
        scales.push_back(0.8);
        text_colours.push_back(kInk);
        texts.push_back(e.text);
    }
    PLFLT width = 0.0, height = 0.0;
    constexpr PLINT kColumns = 3;
    pllsty(kSolid);
    pllegend(&width, &height, PL_LEGEND_ROW_MAJOR, PL_POSITION_BOTTOM | PL_POSITION_OUTSIDE, 0.0,
             0.17, 0.04, 0, 0, 0, (count + kColumns - 1) / kColumns, kColumns, count,
             options.data(), 1.0, 0.6, 2.0, 0.0, text_colours.data(), texts.data(), colours.data(),
             patterns.data(), scales.data(), widths.data(), colours.data(), styles.data(),
             widths.data(), nullptr, nullptr, nullptr, nullptr);
}

// The chart itself, on an initialised device.
// " (UNIT)", or nothing for a model without units.
std::string unit_suffix(const std::string &unit) {
    return unit.empty() ? "" : " (" + unit + ")";
}

void draw_chart(const MapModel &model, const QueryLineValues &v) {
    const ProjectUnits &units = model.units;
    const bool strength = model.has_strength();
    pladv(0);
    plvpor(0.09, strength ? 0.90 : 0.95, 0.33, 0.86);
    double low = 0.0, high = 0.0;
    stress_range(model, v, low, high);
    plwind(0.0, v.length, low, high);
    fill_stretches(stretches_of(v), low, high);
    if (low < 0.0) {
        use({kZeroLine, kShortDash, 1.0});
        PLFLT xs[2] = {0.0, v.length}, ys[2] = {0.0, 0.0};
        plline(2, xs, ys);
    }
    use(kCrossingPen);
    for (double c : v.crossings) draw_vertical(c, low, high);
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
    plschr(0.0, 0.7);
    plbox("bcnst", 0.0, 0, strength ? "bnstv" : "bcnstv", 0.0, 0);
    const std::string from = "(" + number(v.line.from[0]) + ", " + number(v.line.from[1]) + ")";
    const std::string to = "(" + number(v.line.to[0]) + ", " + number(v.line.to[1]) + ")";
    plmtex("b", 3.0, 0.5, 0.5,
           ("Distance along the line from " + from + unit_suffix(units.length)).c_str());
    const std::string stress = units.stress.empty() ? "" : units.stress + "; ";
    plmtex("l", 4.5, 0.5, 0.5, ("Principal stress (" + stress + "compression +)").c_str());
    if (strength) {
        const double top = factor_top(v);
        plwind(0.0, v.length, 0.0, top);
        use({kFactor, kShortDash, 1.0});
        PLFLT xs[2] = {0.0, v.length}, ys[2] = {1.0, 1.0};
        plline(2, xs, ys);
        use(kFactorPen);
        draw_curve(v, [&](size_t k, double &at) { return at = v.field.strength_ratio[k], true; });
        use({kInk, kSolid, 1.5});
        plbox("", 0.0, 0, "cmstv", 0.0, 0);
        plmtex("r", 4.0, 0.5, 0.5, "Strength factor (≤ 1: failed; dashed: 1)");
    }
    plschr(0.0, 0.9);
    plmtex("t", 2.6, 0.5, 0.5, (model.title + " - " + v.line.name).c_str());
    plschr(0.0, 0.7);
    plmtex("t", 1.0, 0.5, 0.5,
           (from + " to " + to + ", " + std::to_string(v.line.points) + " points").c_str());
    draw_legend(strength);
}

}  // namespace

Status write_query_chart(const OutputFile &output, const std::string &format, const MapModel &model,
                         const QueryLineValues &values) {
    return write_plot(
        output, format, [&] { set_page(format); }, [&] { draw_chart(model, values); });
}
