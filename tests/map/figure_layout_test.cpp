// figure_layout_test.cpp: the map figure's parts apart and on the page, as laid out and as drawn
#include "rokamap/figure_layout.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rokamap/map_plot.h"
#include "tests/map/map_support.h"
#include "tests/support/png_reader.h"

namespace {
// The texts of a project's strength map, the panel and notes at their longest.
FigureText project_text(double width, double height) {
    FigureText text;
    text.title = "Twin drifts at 800 m";
    text.subtitle = "Strength factor (≤ 1: failed)";
    text.bar_label = "Strength factor";
    text.bar_levels = {"0", "0.25", "0.5", "0.75", "1", "1.25", "1.5", "2", "3", "5"};
    text.x_label = "x (m)";
    text.y_label = "y, depth (m)";
    text.notes = {
        "Hatched: within one element length of the boundary, less accurate.",
        "Boundary line: the element midpoints' own values. Heavy line: strength factor 1.",
        "Failed rock: in shear, or in tension where outlined and cross-hatched in blue (beyond the "
        "band).",
        "Strength factor by the Hoek-Brown (generalised) criterion; its constants in the panel.",
        "△ greatest, ▽ least value beyond the hatched band.",
        "Crosses: #gs#d1#u, #gs#d3#u; red: tension. 12 points on element ends left out."};
    text.panel = {"E 20000 MPa, ν 0.25",
                  "Hoek-Brown (generalised)",
                  "UCS 100 MPa",
                  "GSI 60, mi 10, D 0",
                  "mb 2.397, s 0.01174, a 0.5028",
                  "Field: gravity, k 1.5",
                  "unit weight 0.027 MPa/m",
                  "surface at y = 0 m",
                  "Units: m, MPa",
                  "Beyond the hatched band:",
                  "△ max 4.134 at (0.01699, -797.6)",
                  "▽ min 0.4615 at (-1.747, -800.5)"};
    text.x_min = -1000.5;
    text.x_max = text.x_min + width;
    text.y_min = -812.25;
    text.y_max = text.y_min + height;
    return text;
}

void expect_apart_on_the_page(const FigureLayout &layout) {
    const PageBox page{0.0, 1.0, 0.0, 1.0};
    const std::vector<std::pair<const char *, PageBox>> parts = {{"title", layout.title},
                                                                 {"axes", layout.axes},
                                                                 {"bar", layout.bar},
                                                                 {"panel", layout.panel},
                                                                 {"notes", layout.notes}};
    for (size_t a = 0; a < parts.size(); ++a) {
        EXPECT_TRUE(box_inside(parts[a].second, page)) << parts[a].first;
        for (size_t b = a + 1; b < parts.size(); ++b) {
            EXPECT_FALSE(boxes_overlap(parts[a].second, parts[b].second))
                << parts[a].first << " and " << parts[b].first;
        }
    }
    EXPECT_TRUE(box_inside(layout.frame, layout.axes));
    EXPECT_TRUE(box_inside(layout.bar_body, layout.bar));
}
}  // namespace

TEST(FigureLayout, PartsStayApartOnThePageForEveryWindowShape) {
    // Width : height from 1:20 to 20:1, with the stope's 2:1; a long title shrinks to the page.
    for (const double aspect : {1.0 / 20.0, 1.0 / 5.0, 0.5, 1.0, 2.0, 5.0, 20.0}) {
        SCOPED_TRACE(aspect);
        FigureText text = project_text(40.0 * aspect, 40.0);
        const FigureLayout layout = figure_layout(text);
        expect_apart_on_the_page(layout);
        // Equal scales: the frame's sides in inches keep the window's proportion.
        const double frame_width = (layout.frame.x_max - layout.frame.x_min) * layout.page.width;
        const double frame_height = (layout.frame.y_max - layout.frame.y_min) * layout.page.height;
        EXPECT_EQ(layout.page.width, kFigureWidthInches);
        EXPECT_GE(layout.page.height, kMinFigureHeight);
        EXPECT_LE(layout.page.height, kMaxFigureHeight);
        EXPECT_NEAR(frame_height / frame_width, 1.0 / aspect, 1e-9 / aspect);
        EXPECT_GT(std::min(frame_width, frame_height), 0.2);
        // Every axis keeps a label, and labels along x stand clear of each other.
        EXPECT_FALSE(layout.x_ticks.labels.empty());
        EXPECT_FALSE(layout.y_ticks.labels.empty());
        const double pitch = layout.x_ticks.step / (text.x_max - text.x_min) * frame_width;
        if (layout.x_ticks.labels.size() > 1) {
            for (const std::string &label : layout.x_ticks.labels) {
                EXPECT_LT(text_width_inches(label), pitch) << label;
            }
        }
        // The bar's labels stand a character height apart, with ten levels as with forty.
        for (const size_t levels : {size_t{10}, size_t{40}}) {
            text.bar_levels.assign(levels, "0.25");
            const FigureLayout bar = figure_layout(text);
            const double pitch = (bar.bar_body.y_max - bar.bar_body.y_min) * bar.page.height /
                                 static_cast<double>(levels - 1);
            EXPECT_GE(pitch * static_cast<double>(bar.level_step), kCharInches * kBarScale)
                << levels;
            EXPECT_EQ(bar.level_step == 1, levels == 10) << levels;
        }
        text.title = std::string(120, 'W');
        const FigureLayout long_title = figure_layout(text);
        expect_apart_on_the_page(long_title);
        EXPECT_LT(long_title.title_scale, kTitleScale);
    }
}

TEST(FigureLayout, TheWindowFillsThePageAtEveryShape) {
    // The share of the page's height and width the plot's frame takes, and the page's height:
    // a wide window gets a lower page with the panel under the plot (a 70 x 19 m window took
    // 15 % of the height of a fixed 10 x 8 inch page beside a column of bar and panel).
    struct Case {
        double width, height;
        double least_height_share, least_width_share;
    };
    for (const Case &c :
         {Case{70.0, 19.0, 0.25, 0.65}, Case{34.0, 14.0, 0.34, 0.65}, Case{20.0, 1.0, 0.045, 0.65},
          Case{40.0, 40.0, 0.55, 0.44}, Case{2.0, 40.0, 0.55, 0.02}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const FigureLayout layout = figure_layout(project_text(c.width, c.height));
        expect_apart_on_the_page(layout);
        EXPECT_GE(layout.frame.y_max - layout.frame.y_min, c.least_height_share);
        EXPECT_GE(layout.frame.x_max - layout.frame.x_min, c.least_width_share);
        // No page taller than its parts need: the frame or the bar meets the region's ends.
        if (c.width > 2.0 * c.height) {
            EXPECT_LT(layout.page.height, kMaxFigureHeight);
        }
    }
}

TEST_F(MapTest, FigureInkStaysInsideItsLaidOutParts) {
    // Drawn, every dark pixel lies in one of the parts the layout gave: the text estimates hold
    // for the face the devices draw with, at the stope's 2:1 and the thinnest windows.
    const SolvedModel model = solved_map(example_path("projects/stope-mohr-coulomb.toml"));
    struct Shape {
        const char *name;
        MapWindow window;
    } shapes[] = {
        {"stope", {-10, 10, -5, 5}}, {"wide", {-10, 10, 0, 1}}, {"tall", {-1, 1, -20, 20}}};
    for (const Shape &shape : shapes) {
        SCOPED_TRACE(shape.name);
        const MapGrid grid = make_grid(shape.window, 60, 60, model.segments);
        const MapField field = evaluated_map(model, grid, 1);
        FigureSettings settings;
        settings.levels = {0.0, 0.5, 1.0, 1.5, 2.0, 3.0};
        const std::string png = path(std::string(shape.name) + ".png");
        ASSERT_TRUE(write_figure_file(png, "png", model, grid, field, settings).ok());
        const FigureLayout layout = figure_layout(map_figure_text(
            model, grid, field, settings, map_extremes(grid, field, settings.quantity)));
        RgbImage image;
        ASSERT_TRUE(read_png(png, image));
        const PageBox parts[] = {layout.title, layout.axes, layout.bar, layout.panel, layout.notes};
        int32_t stray = 0;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                if (image.at(x, y) == 0xFFFFFFu) continue;
                // Page fractions with a pixel of slack for antialiasing.
                const double px = (x + 0.5) / image.width, py = 1.0 - (y + 0.5) / image.height;
                const double sx = 1.5 / image.width, sy = 1.5 / image.height;
                bool inside = false;
                for (const PageBox &b : parts) {
                    inside = inside || (px >= b.x_min - sx && px <= b.x_max + sx &&
                                        py >= b.y_min - sy && py <= b.y_max + sy);
                }
                stray += inside ? 0 : 1;
            }
        }
        EXPECT_EQ(stray, 0) << "dark pixels outside every part";
    }
}

TEST_F(MapTest, ThinWindowsDrawCleanlyAndThinnerOnesAreRefused) {
    write_model("circle.dat", kKirschModel);
    for (const char *window : {"-10,10,0,1", "-1,1,-20,20"}) {
        const MapRun run =
            run_rokamap(std::string("circle.dat --grid 40 --formats png,svg --window ") + window);
        EXPECT_EQ(run.exit_status, 0) << window;
        EXPECT_EQ(run.err.find("PLplot"), std::string::npos) << window << ": " << run.err;
        EXPECT_EQ(run.err.find("PLPLOT"), std::string::npos) << window << ": " << run.err;
    }
    // Past 20:1 a figure is refused before anything is read or written; the values alone are not.
    const MapRun refused =
        run_rokamap("circle.dat --formats png,csv --prefix thin --window -21,21,0,2");
    EXPECT_EQ(refused.exit_status, 2);
    EXPECT_NE(refused.err.find("-21,21,0,2"), std::string::npos) << refused.err;
    EXPECT_NE(refused.err.find("20:1"), std::string::npos) << refused.err;
    EXPECT_EQ(std::count(refused.err.begin(), refused.err.end(), '\n'), 1) << refused.err;
    EXPECT_FALSE(file_exists(path("thin.map.csv")));
    EXPECT_EQ(run_rokamap("circle.dat --formats csv --window -21,21,0,2").exit_status, 0);
}
