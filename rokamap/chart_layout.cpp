// chart_layout.cpp: where a query line's chart puts its title, its stress, strength factor and
// displacement plots, their axes, its notes and its legend
#include "rokamap/chart_layout.h"

#include <algorithm>
#include <cmath>

namespace {
// Clear space at the page's edges and between the parts (inches).
constexpr double kMargin = 0.2, kGap = 0.15;
// Heights of the stresses', the strength factor's and the displacements' frames (inches), at
// least.
constexpr double kStressFrame = 3.2, kFactorFrame = 1.4, kDisplacementFrame = 1.8;
// Between two frames: the upper one's lowest tick label and the lower one's highest.
constexpr double kFrameGap = 0.25;
// Character scales of the title and the line's ends under it.
constexpr double kChartTitleScale = 0.95, kChartSubtitleScale = 0.75;
// A legend entry: its sample's width, the gap to its text and the space after the text
// (inches).
constexpr double kSampleWidth = 0.45, kSampleGap = 0.1, kEntrySpace = 0.3;
// Pitch of the legend's rows, character heights.
constexpr double kLegendPitch = 2.2;

// A frame's height: at least `least`, and as tall as its axis title; none when not drawn.
double frame_height(bool drawn, double least, const std::string &label) {
    const double ch = kCharInches * kChartAxisScale;
    return drawn ? std::max(least, text_width_inches(label) * kChartAxisScale + ch) : 0.0;
}

// `text` in lines of words no wider than `width` inches at `scale`; a word wider than that alone
// on its line.
std::vector<std::string> wrapped_lines(const std::string &text, double width, double scale) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(' ', start);
        if (end == std::string::npos) end = text.size();
        const std::string word = text.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && text_width_inches(longer) * scale > width) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}
}  // namespace

ChartLayout chart_layout(const ChartText &text) {
    const double ch = kCharInches * kChartAxisScale, width = kChartWidthInches;
    ChartLayout layout;

    // The frames' heights, each at least as tall as its axis title.
    const double stress_height = frame_height(true, kStressFrame, text.stress_label);
    const double factor_height = frame_height(text.has_factor, kFactorFrame, text.factor_label);
    const double displacement_height =
        frame_height(text.has_displacement, kDisplacementFrame, text.displacement_label);
    layout.stress_ticks =
        axis_ticks(text.stress_low, text.stress_high, stress_height, false, kChartAxisScale);
    if (text.has_factor) {
        layout.factor_ticks =
            axis_ticks(0.0, text.factor_top, factor_height, false, kChartAxisScale);
    }
    if (text.has_displacement) {
        layout.displacement_ticks = axis_ticks(text.displacement_low, text.displacement_high,
                                               displacement_height, false, kChartAxisScale);
    }

    // Left of the frames: the y labels a character height from the frame, the titles beyond.
    const double y_labels = std::max({widest_inches(layout.stress_ticks.labels),
                                      widest_inches(layout.factor_ticks.labels),
                                      widest_inches(layout.displacement_ticks.labels)}) *
                            kChartAxisScale;
    layout.y_title_offset = 1.0 + y_labels / ch + 1.2;
    const double left = kMargin + (layout.y_title_offset + kLineBelow) * ch;
    // The x labels' last one overhangs the frame by half its width: the ticks of a frame that
    // leaves room for their widest.
    double right = width - kMargin;
    for (int round = 0; round < 2; ++round) {
        layout.x_ticks = axis_ticks(0.0, text.length, right - left, true, kChartAxisScale);
        right = width - kMargin - 0.5 * widest_inches(layout.x_ticks.labels) * kChartAxisScale;
    }
    layout.x_title_offset = 3.2;
    const double x_decorations = (layout.x_title_offset + kLineBelow) * ch;

    // The legend: its entries side by side in rows as wide as the page's text, each as wide as
    // its own text; at (column, row) from the left and the top in inches and rows.
    const double text_height = kCharInches * kLegendScale;
    const double legend_width = width - 2.0 * kMargin;
    std::vector<std::pair<double, size_t>> places;
    double along = 0.0;
    size_t rows = text.legend.empty() ? 0 : 1;
    for (const std::string &entry : text.legend) {
        const double entry_width =
            kSampleWidth + kSampleGap + text_width_inches(entry) * kLegendScale + kEntrySpace;
        if (along > 0.0 && along + entry_width - kEntrySpace > legend_width) {
            along = 0.0;
            ++rows;
        }
        places.emplace_back(along, rows - 1);
        along += entry_width;
    }
    const double legend_height = static_cast<double>(rows) * kLegendPitch * text_height;

    // From the top down, in inches below the page's top edge; the page ends under the legend.
    const double title_height = ((kLineAbove + kLineBelow) * kChartTitleScale +
                                 (kLineAbove + kLineBelow) * kChartSubtitleScale) *
                                kCharInches;
    const double title_bottom = kMargin + title_height;
    const double stress_top = title_bottom + kGap + kLineAbove * ch;
    const double stress_bottom = stress_top + stress_height;
    // Each lower frame a gap under the one above it, or where it would be when absent.
    const double factor_top = stress_bottom + (text.has_factor ? kFrameGap : 0.0);
    const double factor_bottom = factor_top + factor_height;
    const double displacement_top = factor_bottom + (text.has_displacement ? kFrameGap : 0.0);
    const double lowest_frame = displacement_top + displacement_height;
    const double axes_bottom = lowest_frame + x_decorations;
    for (const std::string &note : text.notes) {
        const std::vector<std::string> lines = wrapped_lines(note, legend_width, kChartNoteScale);
        layout.note_lines.insert(layout.note_lines.end(), lines.begin(), lines.end());
    }
    const double note_height = block_inches(layout.note_lines.size(), kChartNoteScale);
    const double notes_top = axes_bottom + (text.notes.empty() ? 0.0 : kGap);
    const double legend_top = notes_top + note_height + kGap;
    const double height = legend_top + legend_height + kMargin;
    layout.page = {width, height};
    const auto box = [&](double x_min, double x_max, double top, double bottom) {
        return PageBox{x_min / width, x_max / width, 1.0 - bottom / height, 1.0 - top / height};
    };

    layout.title = box(kMargin, width - kMargin, kMargin, title_bottom);
    layout.stress_frame = box(left, right, stress_top, stress_bottom);
    if (text.has_factor) layout.factor_frame = box(left, right, factor_top, factor_bottom);
    if (text.has_displacement) {
        layout.displacement_frame = box(left, right, displacement_top, lowest_frame);
    }
    const double x_title = 0.5 * text_width_inches(text.x_label) * kChartAxisScale;
    const double middle = 0.5 * (left + right);
    layout.axes =
        box(std::min(kMargin, middle - x_title), std::max(width - kMargin, middle + x_title),
            stress_top - kLineAbove * ch, axes_bottom);
    layout.notes = box(kMargin, width - kMargin, notes_top, notes_top + note_height);
    layout.legend = box(kMargin, width - kMargin, legend_top, legend_top + legend_height);
    for (const auto &[x_along, row] : places) {
        const double x = kMargin + x_along;
        const double row_middle =
            legend_top + (static_cast<double>(row) + 0.5) * kLegendPitch * text_height;
        LegendSlot slot;
        slot.sample = box(x, x + kSampleWidth, row_middle - 0.35 * text_height,
                          row_middle + 0.35 * text_height);
        slot.text_x = (x + kSampleWidth + kSampleGap) / width;
        slot.text_y = 1.0 - row_middle / height;
        layout.slots.push_back(slot);
    }
    return layout;
}
