// query_chart_test.cpp: a query line's chart: the items its legend lists, its layout, and the
// strength factor drawn on its own plot
#include "rokamap/query_chart.h"

#include <algorithm>
#include <cmath>
#include <string>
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
          ChartItem::kFactorOne, ChartItem::kCrossing, ChartItem::kNear, ChartItem::kOpening}},
        // In the rock beyond the band: no crossing, no shaded stretch.
        {"rock only",
         &strong,
         line_of(-3, 2.5, 3, 2.5),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kFailureLine, ChartItem::kFactor,
          ChartItem::kFactorOne}},
        // Into the band from outside, ending in the rock: shaded, never crossing.
        {"into the band",
         &strong,
         line_of(0, 1.02, 0, 3),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kFailureLine, ChartItem::kFactor,
          ChartItem::kFactorOne, ChartItem::kNear}},
        // Without a strength: no failure line and no factor plot.
        {"no strength",
         &plain,
         line_of(-3, 0.3, 3, 0.3),
         {ChartItem::kSigma1, ChartItem::kSigma3, ChartItem::kCrossing, ChartItem::kNear,
          ChartItem::kOpening}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QueryLineValues v;
        ASSERT_TRUE(evaluate_query_line(*c.model, c.line, 1, &v).ok());
        EXPECT_EQ(chart_items(*c.model, v), c.items);
        const ChartLayout layout = query_chart_layout(*c.model, v);
        EXPECT_EQ(layout.slots.size(), c.items.size());
        EXPECT_EQ(layout.factor_frame.y_max > layout.factor_frame.y_min, c.model->has_strength());
    }
}

TEST(ChartLayout, PartsStayApartAndThePageEndsWithThem) {
    ChartText text;
    text.title = "Twin drifts at 800 m - pillar";
    text.subtitle = "(-1.95, -800) to (1.95, -800), 101 points";
    text.x_label = "Distance along the line from (-1.95, -800) (m)";
    text.stress_label = "Principal stress (MPa; compression +)";
    text.factor_label = "Strength factor";
    text.legend = {"#gs#d1#u",
                   "#gs#d3#u",
                   "#gs#d1#u at failure for this #gs#d3#u",
                   "Strength factor (lower plot)",
                   "Strength factor 1: failure",
                   "Boundary crossing",
                   "Within one element length of the boundary: less accurate",
                   "Inside an opening"};
    text.length = 3.9;
    text.stress_low = -2.0;
    text.stress_high = 48.0;
    for (const bool factor : {true, false}) {
        SCOPED_TRACE(factor ? "with a factor" : "without");
        text.has_factor = factor;
        const ChartLayout layout = chart_layout(text);
        const PageBox page{0.0, 1.0, 0.0, 1.0};
        for (const PageBox &part : {layout.title, layout.axes, layout.legend}) {
            EXPECT_TRUE(box_inside(part, page));
        }
        EXPECT_FALSE(boxes_overlap(layout.title, layout.axes));
        EXPECT_FALSE(boxes_overlap(layout.axes, layout.legend));
        EXPECT_TRUE(box_inside(layout.stress_frame, layout.axes));
        if (factor) {
            // The factor's plot under the stresses', on the same distances, its own axis.
            EXPECT_TRUE(box_inside(layout.factor_frame, layout.axes));
            EXPECT_LT(layout.factor_frame.y_max, layout.stress_frame.y_min);
            EXPECT_EQ(layout.factor_frame.x_min, layout.stress_frame.x_min);
            EXPECT_EQ(layout.factor_frame.x_max, layout.stress_frame.x_max);
            EXPECT_FALSE(layout.factor_ticks.labels.empty());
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
        // The legend fills rows: eight entries take three rows of a 10-inch page at most.
        EXPECT_LT((layout.legend.y_max - layout.legend.y_min) * layout.page.height, 0.9);
    }
}

TEST_F(MapTest, ChartDrawsTheFactorOnItsOwnPlotWithoutAnEmptyBand) {
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    QueryLineValues v;
    ASSERT_TRUE(evaluate_query_line(model, line_of(-3, 0.3, 3, 0.3), 1, &v).ok());
    const std::string png = path("chart.png");
    OutputFile output;
    ASSERT_TRUE(output.open(png).ok());
    ASSERT_TRUE(write_query_chart(output, "png", model, v).ok());
    ASSERT_TRUE(output.commit().ok());
    RgbImage image;
    ASSERT_TRUE(read_png(png, image));
    const ChartLayout layout = query_chart_layout(model, v);
    EXPECT_EQ(image.width, std::lround(layout.page.width * 200.0));
    EXPECT_EQ(image.height, std::lround(layout.page.height * 200.0));
    // The factor's green lies in its own frame only, never among the stresses.
    const PageBox &f = layout.factor_frame;
    int32_t inside = 0, outside = 0, blank_run = 0, longest_blank = 0;
    for (int32_t y = 0; y < image.height; ++y) {
        bool blank = true;
        for (int32_t x = 0; x < image.width; ++x) {
            const uint32_t pixel = image.at(x, y);
            blank = blank && pixel == 0xFFFFFFu;
            if (pixel != 0x00873Cu) continue;
            const double px = (x + 0.5) / image.width, py = 1.0 - (y + 0.5) / image.height;
            const bool in = px >= f.x_min && px <= f.x_max && py >= f.y_min && py <= f.y_max;
            (in ? inside : outside) += 1;
        }
        blank_run = blank ? blank_run + 1 : 0;
        longest_blank = std::max(longest_blank, blank_run);
    }
    EXPECT_GT(inside, 500);
    EXPECT_LT(outside, 200);  // the legend's sample line
    // No band of the page left empty: the widest blank stretch of rows is under half an inch.
    EXPECT_LT(longest_blank, 100);
}
