// query_chart_test.cpp: a query line's chart: the items its legend lists, its layout, and the
// strength factor and the displacements drawn on their own plots
#include "rokamap/query_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "rokamap/chart_layout.h"
#include "tests/map/map_support.h"
#include "tests/support/png_reader.h"

namespace {
ProjectQueryLine line_of(double x1, double y1, double x2, double y2) {
    ProjectQueryLine line;
    line.name = "test";
    line.from = {x1, y1};
    line.to = {x2, y2};
    line.points = 81;
    return line;
}

const char *const kNoStrengthModel =
    "'NO UCS' 1 2 0 0 100 0 0.5 1000. 0.25 0. 0. 0.\n5. 10.\n"
    "20 0. 0. 0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n0 /\n";

// A drift of radius 2 under 6 of cover, below a ground surface at y = 0.
const char *const kGroundProject = R"(title = "Shallow drift"
units = { length = "m", stress = "MPa" }
[rock]
young_modulus = 5000.0
poisson_ratio = 0.3
[field]
type = "gravity"
unit_weight = 0.025
k_ratio = 0.8
[ground]
elevation = 0.0
[mesh]
element_length = 0.5
[[opening]]
name = "drift"
circle = { centre = [0.0, -8.0], radius = 2.0 }
)";

using Items = std::vector<ChartItem>;
}  // namespace

TEST_F(MapTest, ChartLegendListsOnlyWhatTheChartDraws) {
    const SolvedModel strong = solved_map(write_model("kirsch.dat", kKirschModel));
    const SolvedModel plain = solved_map(write_model("plain.dat", kNoStrengthModel));
    struct Case {
        const char *name;
        const SolvedModel *model;
        ProjectQueryLine line;
        Items items;
    };
    const Case cases[] = {
        {"across the opening",
         &strong,
         line_of(-3, 0.3, 3, 0.3),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kFailureLine, ChartItem::kFactor,
          ChartItem::kFactorOne, ChartItem::kUx, ChartItem::kUy, ChartItem::kCrossing,
          ChartItem::kNear, ChartItem::kOpening}},
        // In the rock beyond the band: no crossing, no shaded stretch.
        {"rock only",
         &strong,
         line_of(-3, 2.5, 3, 2.5),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kFailureLine, ChartItem::kFactor,
          ChartItem::kFactorOne, ChartItem::kUx, ChartItem::kUy}},
        // Into the band from outside, ending in the rock: shaded, never crossing.
        {"into the band",
         &strong,
         line_of(0, 1.02, 0, 3),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kFailureLine, ChartItem::kFactor,
          ChartItem::kFactorOne, ChartItem::kUx, ChartItem::kUy, ChartItem::kNear}},
        // Without a strength: no failure line and no factor plot.
        {"no strength",
         &plain,
         line_of(-3, 0.3, 3, 0.3),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kUx, ChartItem::kUy,
          ChartItem::kCrossing, ChartItem::kNear, ChartItem::kOpening}},
        // Wholly inside the opening: no rock, so no stresses, factor or displacements.
        {"inside the opening", &strong, line_of(-0.5, 0.2, 0.5, 0.2), {ChartItem::kOpening}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryLineValues v;
        ASSERT_TRUE(evaluate_query_line(*c.model, c.line, 1, &v).ok());
        EXPECT_EQ(chart_items(*c.model, v), c.items);
        const ChartLayout layout = query_chart_layout(*c.model, v);
        EXPECT_EQ(layout.slots.size(), c.items.size());
        const bool rock = c.items.front() == ChartItem::kSigma1;
        EXPECT_EQ(layout.factor_frame.y_max > layout.factor_frame.y_min,
                  rock && c.model->has_strength());
        EXPECT_EQ(layout.displacement_frame.y_max > layout.displacement_frame.y_min, rock);
        // Neither model has a ground: no note of a datum.
        EXPECT_TRUE(layout.note_lines.empty());
    }
}

TEST(ChartLayout, PartsStayApartAndThePageEndsWithThem) {
    ChartText text;
    text.title = "Twin drifts at 800 m - pillar";
    text.subtitle = "(-1.95, -800) to (1.95, -800), 101 points";
    text.x_label = "Distance along the line from (-1.95, -800) (m)";
    text.stress_label = "Principal stress (MPa; compression +)";
    text.factor_label = "Strength factor";
    text.displacement_label = "Displacement (m)";
    text.legend = {"#gs#d1#u",
                   "#gs#d3#u",
                   "#gs#d1#u at failure for this #gs#d3#u",
                   "Strength factor (middle plot)",
                   "Strength factor 1: failure",
                   "u#dx#u",
                   "u#dy#u",
                   "Boundary crossing",
                   "Within one element length of the boundary: less accurate",
                   "Inside an opening"};
    text.length = 3.9;
    text.stress_low = -2.0;
    text.stress_high = 48.0;
    text.displacement_low = -0.0025;
    text.displacement_high = 0.004;
    // A note longer than the page is wide, which must wrap.
    const std::string note =
        "Under a net load beside a ground surface the displacements are referred to an "
        "arbitrary datum: read settlements as differences along the line, never as values.";
    struct Case {
        bool factor, displacement, note;
    };
    for (const Case c : {Case{true, true, true}, Case{true, true, false}, Case{false, true, false},
                         Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "factor " << c.factor << ", displacement "
                                        << c.displacement << ", note " << c.note);
        text.has_factor = c.factor;
        text.has_displacement = c.displacement;
        text.notes = c.note ? std::vector<std::string>{note} : std::vector<std::string>{};
        const ChartLayout layout = chart_layout(text);
        const PageBox page{0.0, 1.0, 0.0, 1.0};
        for (const PageBox &part : {layout.title, layout.axes, layout.notes, layout.legend}) {
            EXPECT_TRUE(box_inside(part, page));
        }
        EXPECT_FALSE(boxes_overlap(layout.title, layout.axes));
        EXPECT_FALSE(boxes_overlap(layout.axes, layout.legend));
        EXPECT_TRUE(box_inside(layout.stress_frame, layout.axes));
        // Each lower plot under the one above it, on the same distances, its own axis.
        const PageBox *above = &layout.stress_frame;
        for (const auto &[drawn, frame, ticks] :
             {std::tuple{c.factor, &layout.factor_frame, &layout.factor_ticks},
              std::tuple{c.displacement, &layout.displacement_frame, &layout.displacement_ticks}}) {
            EXPECT_EQ(frame->y_max > frame->y_min, drawn);
            if (!drawn) continue;
            EXPECT_TRUE(box_inside(*frame, layout.axes));
            EXPECT_LT(frame->y_max, above->y_min);
            EXPECT_EQ(frame->x_min, layout.stress_frame.x_min);
            EXPECT_EQ(frame->x_max, layout.stress_frame.x_max);
            EXPECT_GE(ticks->labels.size(), 2u);
            above = frame;
        }
        // The note wrapped into lines as wide as the page's text, under the axes and above
        // the legend; no band for it without one.
        EXPECT_EQ(layout.note_lines.size() > 1, c.note);
        for (const std::string &line : layout.note_lines) {
            EXPECT_LE(
                layout.notes.x_min + text_width_inches(line) * kChartNoteScale / layout.page.width,
                layout.notes.x_max)
                << line;
        }
        if (c.note) {
            EXPECT_LE(layout.notes.y_max, layout.axes.y_min);
            EXPECT_LE(layout.legend.y_max, layout.notes.y_min);
        }
        // Each legend entry, sample to the end of its text, inside the legend and clear of the
        // others.
        ASSERT_EQ(layout.slots.size(), text.legend.size());
        std::vector<PageBox> entries;
        for (size_t n = 0; n < layout.slots.size(); ++n) {
            const LegendSlot &slot = layout.slots[n];
            const double end =
                slot.text_x + text_width_inches(text.legend[n]) * kLegendScale / layout.page.width;
            entries.push_back({slot.sample.x_min, end, slot.sample.y_min, slot.sample.y_max});
            EXPECT_TRUE(box_inside(entries.back(), layout.legend)) << text.legend[n];
            for (size_t m = 0; m < n; ++m) EXPECT_FALSE(boxes_overlap(entries[m], entries[n]));
        }
        // The legend fills rows: ten entries take three rows of a 10-inch page at most.
        EXPECT_LT((layout.legend.y_max - layout.legend.y_min) * layout.page.height, 0.9);
    }
}

namespace {
// Pixels of `colour` inside `frame` and outside it.
std::pair<int32_t, int32_t> pixels_in(const RgbImage &image, uint32_t colour, const PageBox &f) {
    int32_t inside = 0, outside = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            if (image.at(x, y) != colour) continue;
            const double px = (x + 0.5) / image.width, py = 1.0 - (y + 0.5) / image.height;
            const bool in = px >= f.x_min && px <= f.x_max && py >= f.y_min && py <= f.y_max;
            (in ? inside : outside) += 1;
        }
    }
    return {inside, outside};
}

// The longest run of wholly white rows.
int32_t longest_blank_rows(const RgbImage &image) {
    int32_t run = 0, longest = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        bool blank = true;
        for (int32_t x = 0; x < image.width && blank; ++x) blank = image.at(x, y) == 0xFFFFFFu;
        run = blank ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}
}  // namespace

// The factor's green, ux's teal and uy's brown each lie in their own frame only, never among
// the stresses (bar the legend's sample line), on the Kirsch hole's line and on a line along a
// ground surface; only the model with a ground has the note of the displacements' datum.
TEST_F(MapTest, ChartDrawsTheFactorAndTheDisplacementsOnTheirOwnPlots) {
    const SolvedModel kirsch = solved_map(write_model("kirsch.dat", kKirschModel));
    const SolvedModel ground = solved_map(write_model("ground.toml", kGroundProject));
    constexpr uint32_t kGreen = 0x00873Cu, kTeal = 0x0096A0u, kBrown = 0x8C5014u;
    struct Case {
        const char *name;
        const SolvedModel *model;
        ProjectQueryLine line;
        bool factor, note;
    };
    const Case cases[] = {{"kirsch", &kirsch, line_of(-3, 0.3, 3, 0.3), true, false},
                          {"ground", &ground, line_of(-15, -0.05, 15, -0.05), false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryLineValues v;
        ASSERT_TRUE(evaluate_query_line(*c.model, c.line, 1, &v).ok());
        const std::string png = path(std::string(c.name) + ".png");
        OutputFile output;
        ASSERT_TRUE(output.open(png).ok());
        ASSERT_TRUE(write_query_chart(output, "png", *c.model, v).ok());
        ASSERT_TRUE(output.commit().ok());
        RgbImage image;
        ASSERT_TRUE(read_png(png, image));
        const ChartLayout layout = query_chart_layout(*c.model, v);
        // The device takes whole pixels, the page's inches at 200 per inch cut down.
        EXPECT_EQ(image.width, static_cast<int32_t>(layout.page.width * 200.0));
        EXPECT_EQ(image.height, static_cast<int32_t>(layout.page.height * 200.0));
        std::vector<std::pair<uint32_t, const PageBox *>> colours = {
            {kTeal, &layout.displacement_frame}, {kBrown, &layout.displacement_frame}};
        if (c.factor) colours.emplace_back(kGreen, &layout.factor_frame);
        for (const auto &[colour, frame] : colours) {
            SCOPED_TRACE(testing::Message() << std::hex << colour);
            const auto [inside, outside] = pixels_in(image, colour, *frame);
            EXPECT_GT(inside, 500);
            EXPECT_LT(outside, 200);  // the legend's sample line
        }
        EXPECT_EQ(!layout.note_lines.empty(), c.note);
        // No band of the page left empty: the widest blank stretch of rows is under half an
        // inch.
        EXPECT_LT(longest_blank_rows(image), 100);
    }
}
