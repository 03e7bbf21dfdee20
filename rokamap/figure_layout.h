// figure_layout.h: where a map's figure puts its title, plot, colour bar, panel and notes
//
// A pure function of the page, the window and the text the figure holds: write_figure draws
// every part inside its own box, so boxes that do not overlap are parts that do not overlap.
#pragma once

#include <string>
#include <vector>

// A rectangle of the page in fractions of its width (x) and height (y), from the lower left.
struct PageBox {
    double x_min = 0.0, x_max = 0.0, y_min = 0.0, y_max = 0.0;
};

// True when the two boxes share more than an edge.
bool boxes_overlap(const PageBox &a, const PageBox &b);
// True when `inner` lies within `outer`.
bool box_inside(const PageBox &inner, const PageBox &outer);

// Most ratio of a window's long side to its short one that a figure draws: at 20:1 the thin
// plot is still a fifth of an inch across, a band of colour with its labels; beyond, a line.
constexpr double kMaxWindowAspect = 20.0;

// A page's size, inches.
struct PageSize {
    double width = 0.0, height = 0.0;
};

// PLplot's character height at scale 1 on the cairo devices (inches): 12.7 mm of the 705.6 mm
// they take the 10-inch page for.
constexpr double kCharInches = 0.18;
// A line of text from its cap height's middle, where PLplot places it: 0.6 of a character
// height above (accents) and 1.2 below (descenders, subscripts).
constexpr double kLineAbove = 0.6, kLineBelow = 1.2;
// Gap between a frame or bar and its labels (inches).
constexpr double kLabelGap = 0.08;
// Pitch of the lines of a text block, character heights.
constexpr double kLinePitch = 1.5;

// Character scales (PLplot's plschr) of the figure's texts.
constexpr double kTitleScale = 1.15;
constexpr double kSubtitleScale = 0.9;
constexpr double kAxisScale = 1.0;
constexpr double kBarScale = 0.85;
constexpr double kNoteScale = 0.75;

// Every text the layout makes room for, and the window drawn (model units).
struct FigureText {
    std::string title, subtitle;
    // The colour bar's label (written along it) and its level labels.
    std::string bar_label;
    std::vector<std::string> bar_levels;
    std::string x_label, y_label;
    std::vector<std::string> notes, panel;
    // Width kept after the panel's last line for the stress crosses' legend cross (inches); 0
    // without crosses.
    double key_inches = 0.0;
    double x_min = 0.0, x_max = 1.0, y_min = 0.0, y_max = 1.0;
};

// Tick labels of one axis at a round step.
struct AxisTicks {
    double step = 1.0;
    std::vector<double> values;
    std::vector<std::string> labels;
};

struct FigureLayout {
    // The page: its width fixed, its height following the window's shape within limits.
    PageSize page;
    // The title and the quantity's line under it.
    PageBox title;
    // The plot's frame (the window at equal scales) and the frame with its tick labels and axis
    // titles.
    PageBox frame, axes;
    // The colour bar's bands, and the bar with its end caps, level labels and label.
    PageBox bar_body, bar;
    // Height of each end cap (page fraction).
    double cap_height = 0.0;
    // The bar labels every this many levels from the first: every one while their labels
    // stand apart.
    size_t level_step = 1;
    // The model's constants and the extremes; the notes under everything.
    PageBox panel, notes;
    // The panel's lines run down columns of this many, a column every this much of the page's
    // width apart.
    size_t panel_rows = 1;
    double panel_column_pitch = 0.0;
    // Centre of the legend cross after the panel's last line.
    double key_x = 0.0, key_y = 0.0;
    // Character scale of the title (smaller for a long one) and of the notes and panel.
    double title_scale = kTitleScale, note_scale = kNoteScale;
    AxisTicks x_ticks, y_ticks;
    // Distances of the axes' titles from the frame, in character heights at kAxisScale.
    double x_title_offset = 0.0, y_title_offset = 0.0;
};

// Width of `text` as drawn at character scale 1 (inches): an estimate on the safe side for the
// cairo devices' sans-serif face, counting PLplot's escapes (#gs, #d, #u) as what they draw.
double text_width_inches(const std::string &text);

// Width of the widest of `texts` at character scale 1 (inches).
double widest_inches(const std::vector<std::string> &texts);

// Height of a block of `lines` lines at `scale`, from the first line's top to the last one's
// bottom (inches).
double block_inches(size_t lines, double scale);

// The ticks of [low, high] on an axis `length_inches` long at the finest round step (1, 2 or 5
// times a power of ten) whose labels, at character scale `scale`, stand clear of each other:
// side by side along x (`labels_along`), one above the other on y.
AxisTicks axis_ticks(double low, double high, double length_inches, bool labels_along,
                     double scale);

// Height (page fraction) of the middle of line `line` (from 0) of a text block at the top of
// `box`, at character scale `scale`, on a page `page_height` inches high: where plptex places a
// line.
double text_line_y(const PageBox &box, size_t line, double scale, double page_height);

// The figure's layout for `text`: the page kFigureWidthInches wide and from kMinFigureHeight to
// kMaxFigureHeight inches high, the plot beside the colour bar and the panel or, for a wide
// window, above the panel; whichever draws the window larger.
constexpr double kFigureWidthInches = 10.0;
constexpr double kMinFigureHeight = 4.5, kMaxFigureHeight = 8.0;
FigureLayout figure_layout(const FigureText &text);
