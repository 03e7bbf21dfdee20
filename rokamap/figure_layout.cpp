// figure_layout.cpp: where a map's figure puts its title, plot, colour bar, panel and notes
#include "rokamap/figure_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Clear space at the page's edges and between the parts.
constexpr double kMargin = 0.2, kGap = 0.15;
// The colour bar: its width and the height of an end cap.
constexpr double kBarWidth = 0.25, kCapHeight = 0.25;
// Longest bar body: the bands of ten levels at a readable size; shortest: their ten labels
// still a line apart.
constexpr double kMaxBarLength = 4.4, kMinBarLength = 1.6;
// Space between the panel's columns when it stands under a wide window's plot (inches).
constexpr double kPanelColumnGap = 0.35;

// Label of `value` with the decimals of `step` (1, 2 or 5 times a power of ten).
std::string tick_label(double value, double step) {
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    const std::string label(text);
    return label.find_first_not_of("-0.") == std::string::npos ? "0" : label;
}

AxisTicks ticks_at(double low, double high, double step) {
    AxisTicks ticks;
    ticks.step = step;
    const double slack = 1e-9 * (high - low);
    for (double k = std::ceil((low - slack) / step); k * step <= high + slack; k += 1.0) {
        ticks.values.push_back(k * step);
        ticks.labels.push_back(tick_label(k * step, step));
    }
    return ticks;
}

// Extra room the axes take around the frame (inches): left, right, bottom, top.
struct Decorations {
    double left, right, bottom, top;
    double x_title_offset, y_title_offset;
};

Decorations decorations(const AxisTicks &x, const AxisTicks &y) {
    const double ch = kCharInches * kAxisScale;
    const double y_labels = widest_inches(y.labels) * kAxisScale;
    Decorations d{};
    // Numeric labels 1.5 character heights below the frame, the title 3.2 below.
    d.x_title_offset = 3.2;
    d.bottom = (d.x_title_offset + kLineBelow) * ch;
    // Horizontal numeric labels end a character height from the frame; the title beyond them.
    d.y_title_offset = 1.0 + y_labels / ch + 1.2;
    d.left = (d.y_title_offset + kLineBelow) * ch;
    // The end labels overhang the frame by half their size.
    if (!x.labels.empty()) {
        d.left = std::max(d.left, 0.5 * text_width_inches(x.labels.front()) * kAxisScale);
        d.right = 0.5 * text_width_inches(x.labels.back()) * kAxisScale;
    }
    d.top = kLineAbove * ch;
    return d;
}
}  // namespace

bool boxes_overlap(const PageBox &a, const PageBox &b) {
    return a.x_min < b.x_max && b.x_min < a.x_max && a.y_min < b.y_max && b.y_min < a.y_max;
}

bool box_inside(const PageBox &inner, const PageBox &outer) {
    return inner.x_min >= outer.x_min && inner.x_max <= outer.x_max && inner.y_min >= outer.y_min &&
           inner.y_max <= outer.y_max;
}

double text_width_inches(const std::string &text) {
    // Character widths of the face in character heights, rounded up: the widest capitals
    // (M, W) and lower-case letters (m, w) apart, digits at their common width.
    double width = 0.0;
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        if (c == '#' && k + 1 < text.size()) {
            const char escape = text[k + 1];
            if (escape == 'd' || escape == 'u') {
                ++k;
                continue;
            }
            if (escape == 'g' && k + 2 < text.size()) {
                width += 0.9;  // a Greek letter
                k += 2;
                continue;
            }
        }
        if (c >= 0x80) {
            if ((c & 0xC0) != 0x80) width += 1.0;  // one glyph per UTF-8 sequence
        } else if (c == 'M' || c == 'W' || c == 'm' || c == 'w') {
            width += 1.3;
        } else if (c >= 'A' && c <= 'Z') {
            width += 1.0;
        } else if (c >= 'a' && c <= 'z') {
            width += 0.8;
        } else if (c >= '0' && c <= '9') {
            width += 0.9;
        } else {
            width += 0.6;
        }
    }
    return width * kCharInches;
}

double widest_inches(const std::vector<std::string> &texts) {
    double width = 0.0;
    for (const std::string &text : texts) width = std::max(width, text_width_inches(text));
    return width;
}

double block_inches(size_t lines, double scale) {
    if (lines == 0) return 0.0;
    return ((kLineAbove + kLineBelow) + kLinePitch * static_cast<double>(lines - 1)) * kCharInches *
           scale;
}

AxisTicks axis_ticks(double low, double high, double length_inches, bool labels_along,
                     double scale) {
    const double span = high - low;
    const double exponent = std::floor(std::log10(span / 20.0));
    for (double power = std::pow(10.0, exponent);; power *= 10.0) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = factor * power;
            AxisTicks ticks = ticks_at(low, high, step);
            const double size = labels_along ? widest_inches(ticks.labels) * scale
                                             : (kLineAbove + kLineBelow) * kCharInches * scale;
            // Apart by their size and a character height more.
            if (step * length_inches / span >= size + kCharInches * scale) return ticks;
            // An axis too short for two labels keeps its first.
            if (step >= span) {
                ticks.values.resize(std::min<size_t>(ticks.values.size(), 1));
                ticks.labels.resize(ticks.values.size());
                return ticks;
            }
        }
    }
}

double text_line_y(const PageBox &box, size_t line, double scale, double page_height) {
    return box.y_max - (kLineAbove + kLinePitch * static_cast<double>(line)) * kCharInches * scale /
                           page_height;
}

namespace {
// A layout worked out in inches from the page's lower left, and how much lower the page could
// be with every part still at its size (the plot's frame, the colour bar at its shortest).
struct Arranged {
    FigureLayout layout;
    double slack = 0.0;
};

// The parts on a page `height` inches high: the plot beside the right-hand column of the colour
// bar over the panel, or (`panel_below`) the bar beside the plot and the panel in columns under
// both.
Arranged arrange(const FigureText &text, bool panel_below, double height) {
    const double ch = kCharInches, width = kFigureWidthInches;
    const auto box = [&](double x_min, double x_max, double y_min, double y_max) {
        return PageBox{x_min / width, x_max / width, y_min / height, y_max / height};
    };
    Arranged arranged;
    FigureLayout &layout = arranged.layout;
    layout.page = {width, height};
    const double page_text = width - 2.0 * kMargin;

    // The title, smaller when long, and the quantity under it.
    layout.title_scale =
        std::min(kTitleScale, page_text / std::max(1e-9, text_width_inches(text.title)));
    const double title_top = height - kMargin;
    const double title_bottom = title_top - ((kLineAbove + kLineBelow) * layout.title_scale +
                                             (kLineAbove + kLineBelow) * kSubtitleScale) *
                                                ch;
    layout.title = box(kMargin, width - kMargin, title_bottom, title_top);

    // The notes along the foot of the page.
    layout.note_scale = std::min(kNoteScale, page_text / std::max(1e-9, widest_inches(text.notes)));
    const double notes_top = kMargin + block_inches(text.notes.size(), layout.note_scale);
    layout.notes = box(kMargin, width - kMargin, kMargin, notes_top);

    // The panel: one column in the right-hand column, or as many as the page's width takes.
    const double level_width = widest_inches(text.bar_levels) * kBarScale;
    const double bar_width = kBarWidth + kLabelGap + level_width + kLabelGap +
                             (kLineAbove + kLineBelow) * ch * kBarScale;
    // The legend cross a label's gap after the last line.
    const double last_width =
        text.panel.empty() ? 0.0 : text_width_inches(text.panel.back()) * kNoteScale;
    const double key_room = text.key_inches > 0.0 ? kLabelGap + text.key_inches : 0.0;
    const double line_width =
        std::max(widest_inches(text.panel) * kNoteScale, last_width + key_room);
    const size_t lines = std::max<size_t>(1, text.panel.size());
    size_t columns = 1;
    if (panel_below) {
        columns = static_cast<size_t>(std::max(
            1.0, std::floor((page_text + kPanelColumnGap) / (line_width + kPanelColumnGap))));
        columns = std::min(columns, lines);
    }
    layout.panel_rows = (lines + columns - 1) / columns;
    layout.panel_column_pitch = (line_width + kPanelColumnGap) / width;
    const double panel_width = static_cast<double>(columns) * line_width +
                               static_cast<double>(columns - 1) * kPanelColumnGap;
    const double column_width = panel_below ? bar_width : std::max(bar_width, panel_width);
    const double column_left = width - kMargin - column_width;
    const double panel_left = panel_below ? kMargin : column_left;
    const double panel_bottom = notes_top + kGap;
    const double panel_top = panel_bottom + block_inches(layout.panel_rows, kNoteScale);
    layout.panel = box(panel_left, panel_left + panel_width, panel_bottom, panel_top);
    const size_t last = lines - 1;
    layout.key_x = (panel_left +
                    static_cast<double>(last / layout.panel_rows) * (line_width + kPanelColumnGap) +
                    last_width + kLabelGap + 0.5 * text.key_inches) /
                   width;
    layout.key_y = text_line_y(layout.panel, last % layout.panel_rows, kNoteScale, height);

    // The colour bar at the top of the right-hand column, above the panel.
    const double bar_top = title_bottom - kGap;
    const double bar_room = bar_top - (panel_top + kGap);
    const double level_margin = kLineBelow * ch * kBarScale;  // a level label's half height
    const double body_room = bar_room - 2.0 * (kCapHeight + level_margin);
    const double body_length = std::max(kMinBarLength, std::min(kMaxBarLength, body_room));
    const double body_top = bar_top - level_margin - kCapHeight;
    const double body_bottom = body_top - body_length;
    const double label_length = text_width_inches(text.bar_label) * kBarScale;
    const double body_middle = 0.5 * (body_top + body_bottom);
    layout.bar_body = box(column_left, column_left + kBarWidth, body_bottom, body_top);
    layout.cap_height = kCapHeight / height;
    // A level label is a line of digits: a character height and a tenth apart.
    const size_t bands = std::max<size_t>(1, text.bar_levels.size()) - 1;
    if (bands > 0) {
        layout.level_step = static_cast<size_t>(
            std::ceil(1.1 * ch * kBarScale / (body_length / static_cast<double>(bands))));
    }
    layout.bar =
        box(column_left, column_left + bar_width,
            std::min(body_bottom - kCapHeight - level_margin, body_middle - 0.5 * label_length),
            std::max(bar_top, body_middle + 0.5 * label_length));

    // The plot in the rest, the window at equal scales.
    const double region_left = kMargin, region_right = column_left - kGap;
    const double region_bottom = (panel_below ? panel_top : notes_top) + kGap;
    const double region_top = title_bottom - kGap;
    const double window_aspect = (text.y_max - text.y_min) / (text.x_max - text.x_min);
    AxisTicks x_ticks = ticks_at(text.x_min, text.x_max, text.x_max - text.x_min);
    AxisTicks y_ticks = ticks_at(text.y_min, text.y_max, text.y_max - text.y_min);
    double frame[4] = {0, 0, 0, 0};  // left, right, bottom, top
    Decorations d{};
    double frame_slack = 0.0;
    const auto place_frame = [&]() {
        d = decorations(x_ticks, y_ticks);
        const double room_width = region_right - region_left - d.left - d.right;
        const double room_height = region_top - region_bottom - d.bottom - d.top;
        const double frame_width = std::max(0.0, std::min(room_width, room_height / window_aspect));
        const double frame_height = frame_width * window_aspect;
        frame_slack = room_height - frame_height;
        frame[0] = region_left + d.left + 0.5 * (room_width - frame_width);
        frame[1] = frame[0] + frame_width;
        frame[2] = region_bottom + d.bottom + 0.5 * (room_height - frame_height);
        frame[3] = frame[2] + frame_height;
    };
    // The ticks fit the frame and the frame the ticks' labels: a few rounds settle both.
    for (int round = 0; round < 3; ++round) {
        place_frame();
        x_ticks = axis_ticks(text.x_min, text.x_max, frame[1] - frame[0], true, kAxisScale);
        y_ticks = axis_ticks(text.y_min, text.y_max, frame[3] - frame[2], false, kAxisScale);
    }
    place_frame();
    layout.frame = box(frame[0], frame[1], frame[2], frame[3]);
    // The axes' titles are centred on the frame's sides and may pass its ends.
    const double x_title = 0.5 * text_width_inches(text.x_label) * kAxisScale;
    const double y_title = 0.5 * text_width_inches(text.y_label) * kAxisScale;
    const double x_middle = 0.5 * (frame[0] + frame[1]), y_middle = 0.5 * (frame[2] + frame[3]);
    layout.axes = box(std::min(frame[0] - d.left, x_middle - x_title),
                      std::max(frame[1] + d.right, x_middle + x_title),
                      std::min(frame[2] - d.bottom, y_middle - y_title),
                      std::max(frame[3] + d.top, y_middle + y_title));
    layout.x_ticks = x_ticks;
    layout.y_ticks = y_ticks;
    layout.x_title_offset = d.x_title_offset;
    layout.y_title_offset = d.y_title_offset;
    const double axes_room = region_top - region_bottom;
    const double axes_height = (layout.axes.y_max - layout.axes.y_min) * height;
    arranged.slack =
        std::max(0.0, std::min({frame_slack, body_room - kMinBarLength, axes_room - axes_height}));
    return arranged;
}

double frame_area(const FigureLayout &layout) {
    return (layout.frame.x_max - layout.frame.x_min) * layout.page.width *
           (layout.frame.y_max - layout.frame.y_min) * layout.page.height;
}
}  // namespace

FigureLayout figure_layout(const FigureText &text) {
    FigureLayout best;
    for (const bool panel_below : {false, true}) {
        // Laid out on the tallest page, then on one as much lower as every part allows.
        const Arranged tallest = arrange(text, panel_below, kMaxFigureHeight);
        const double height =
            std::clamp(kMaxFigureHeight - tallest.slack, kMinFigureHeight, kMaxFigureHeight);
        const FigureLayout layout = arrange(text, panel_below, height).layout;
        if (!panel_below || frame_area(layout) > frame_area(best)) best = layout;
    }
    return best;
}
