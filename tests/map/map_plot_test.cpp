// map_plot_test.cpp: the words of a map's figure and the failure kinds it draws
#include "rokamap/map_plot.h"

#include <plplot.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rokamap/map_layers.h"
#include "rokamap/mesh_marks.h"
#include "rokamap/plot_device.h"
#include "tests/map/map_support.h"
#include "tests/support/png_reader.h"

namespace {
bool has_line(const std::vector<std::string> &lines, const std::string &line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A circle of radius 1 in a vertical field of 40, UCS 60, m 10, s 1: its crown and invert fail
// in tension (-40 against a tensile strength of -5.9), the rock beside them in shear.
const char *const kUniaxialModel =
    "'UNIAXIAL CIRCLE' 1 2 0 0 100 0 0.5 1000. 0.25 60. 10. 1.\n"
    "0. 40.\n"
    "20 0. 0.   0. 180. 1. 1. 0.\n"
    "20 0. 0. 180. 360. 1. 1. 0.\n"
    "0 0 0. 0.\n";
}  // namespace

TEST_F(MapTest, FigureNotesAndPanelNameTheModelsConstants) {
    struct Case {
        const char *name;
        std::string model;
        std::string criterion;
        std::vector<std::string> panel;
    };
    const Case cases[] = {
        {"card",
         write_model("kirsch.dat", kKirschModel),
         "Hoek-Brown (original)",
         {"E 1000, ν 0.25", "Hoek-Brown (original)", "UCS 100, m 10, s 1", "Field: uniform",
          "σxx 5, σyy 10, τxy 0", "Units: none given (card model)"}},
        {"Hoek-Brown from GSI",
         example_path("projects/twin-drifts.toml"),
         "Hoek-Brown (generalised)",
         {"E 20000 MPa, ν 0.25", "UCS 100 MPa", "GSI 60, mi 10, D 0",
          "mb 2.397, s 0.01174, a 0.5028", "Field: gravity, k 1.5", "unit weight 0.027 MPa/m",
          "surface at y = 0 m", "Units: m, MPa"}},
        {"Mohr-Coulomb",
         example_path("projects/stope-mohr-coulomb.toml"),
         "Mohr-Coulomb",
         {"E 30000 MPa, ν 0.2", "Mohr-Coulomb", "c 8 MPa, φ 38°", "tensile cut-off 1.5 MPa",
          "σxx 25, σyy 15, τxy 4 MPa"}},
        // The constants keep every digit given, at the precision the model holds them in: a
        // card model's 0.3 is a 32-bit real, whose 64-bit value reads 0.30000001192092896.
        {"given digits",
         write_model("surveyed.toml",
                     "title = \"Surveyed\"\nunits = { length = \"m\", stress = \"MPa\" }\n"
                     "[rock]\nyoung_modulus = 20000.5\npoisson_ratio = 0.2625\n"
                     "[strength]\ncriterion = \"hoek-brown\"\nucs = 102.375\ngsi = 62.5\n"
                     "mi = 10.25\ndisturbance = 0.0\n"
                     "[field]\ntype = \"gravity\"\nunit_weight = 0.02675\nk_ratio = 1.3125\n"
                     "surface_elevation = 802.25\n"
                     "[mesh]\nelement_length = 0.25\nsymmetry = \"none\"\n"
                     "[[opening]]\nname = \"drift\"\n"
                     "circle = { centre = [0.0, 0.0], radius = 2.0 }\n"),
         "Hoek-Brown (generalised)",
         {"E 20000.5 MPa, ν 0.2625", "UCS 102.375 MPa", "GSI 62.5, mi 10.25, D 0",
          "Field: gravity, k 1.3125", "unit weight 0.02675 MPa/m", "surface at y = 802.25 m"}},
        {"card digits",
         write_model("card.dat",
                     "'CARD DIGITS' 1 2 0 0 100 0 0.5 1234.5 0.3 60.25 7.5 0.1\n"
                     "5.125 10.5\n20 0. 0.   0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n"
                     "0 0 0. 0.\n"),
         "Hoek-Brown (original)",
         {"E 1234.5, ν 0.3", "UCS 60.25, m 7.5, s 0.1", "σxx 5.125, σyy 10.5, τxy 0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SolvedModel model = solved_map(c.model);
        FigureSettings settings;
        const std::vector<std::string> notes = figure_notes(settings, model, 0);
        EXPECT_TRUE(has_line(notes, "Strength factor by the " + c.criterion +
                                        " criterion; its constants in the panel."));
        const MapExtremes extremes{true, {0.5, -1.25, 2.0}, {4.0, 3.0, -800.5}};
        const std::vector<std::string> panel =
            figure_panel(model, MapQuantity::kStrength, extremes);
        for (const std::string &line : c.panel) EXPECT_TRUE(has_line(panel, line)) << line;
        EXPECT_TRUE(has_line(panel, "△ max 4 at (3, -800.5)"));
        EXPECT_TRUE(has_line(panel, "▽ min 0.5 at (-1.25, 2)"));
        // A stress map's extremes carry the stress unit where the model has one.
        const std::vector<std::string> stress = figure_panel(model, MapQuantity::kSigma1, extremes);
        EXPECT_TRUE(has_line(stress, model.units.stress.empty()
                                         ? "Beyond the hatched band:"
                                         : "Beyond the hatched band (MPa):"));
    }
    // Without a UCS the notes name no criterion and the panel says there is none.
    const SolvedModel plain =
        solved_map(write_model("no-ucs.dat",
                               "'NO UCS' 1 2 0 0 100 0 0.5 1000. 0.25 0. 0. 0.\n5. 10.\n"
                               "20 0. 0. 0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n0 /\n"));
    FigureSettings sigma;
    sigma.quantity = MapQuantity::kSigma1;
    for (const std::string &note : figure_notes(sigma, plain, 0)) {
        EXPECT_EQ(note.find("criterion"), std::string::npos) << note;
        EXPECT_EQ(note.find("tension"), std::string::npos) << note;
    }
    EXPECT_TRUE(has_line(figure_panel(plain, MapQuantity::kSigma1, MapExtremes{}),
                         "no strength criterion"));
    // The rule of a stress map's default levels is stated; given levels need none.
    const std::string rule =
        "Levels: round steps from the 1st to the 99th percentile beyond the hatched band; the "
        "rest in the end bands.";
    EXPECT_TRUE(has_line(figure_notes(sigma, plain, 0), rule));
    sigma.levels_given = true;
    EXPECT_FALSE(has_line(figure_notes(sigma, plain, 0), rule));
}

TEST(PanelNumber, FourSignificantDigitsWithoutAnExponentInTheUsualRange) {
    const std::pair<double, const char *> cases[] = {{20000.0, "20000"},
                                                     {0.027, "0.027"},
                                                     {0.011744, "0.01174"},
                                                     {-797.64, "-797.6"},
                                                     {0.0, "0"},
                                                     {-0.00001, "-1.000e-05"},
                                                     {1.5e7, "1.500e+07"},
                                                     {-0.00004, "-4.000e-05"}};
    for (const auto &[value, text] : cases) EXPECT_EQ(panel_number(value), text) << value;
}

TEST(MapExtremes, MarkersOnTheWindowsEdgeAreDrawnJustInsideIt) {
    const MapWindow window{-10.0, 10.0, 500.0, 520.0};
    struct Case {
        double x, y, drawn_x, drawn_y;
    };
    // An inset of a twentieth: one unit of these 20-unit sides.
    for (const Case &c : {Case{2.0, 510.0, 2.0, 510.0}, Case{-10.0, 510.0, -9.0, 510.0},
                          Case{10.0, 500.0, 9.0, 501.0}, Case{0.0, 520.0, 0.0, 519.0}}) {
        const PlacedValue drawn = marker_place({7.5, c.x, c.y}, window, 0.05);
        EXPECT_DOUBLE_EQ(drawn.x, c.drawn_x) << c.x << ", " << c.y;
        EXPECT_DOUBLE_EQ(drawn.y, c.drawn_y) << c.x << ", " << c.y;
        EXPECT_EQ(drawn.value, 7.5);
    }
}

TEST_F(MapTest, ExtremesLieBeyondTheNearBand) {
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    const MapGrid grid = make_grid({-3, 3, -3, 3}, 61, 61, model.segments);
    const MapField field = evaluated_map(model, grid, 1);
    const MapExtremes e = map_extremes(grid, field, MapQuantity::kSigma1);
    ASSERT_TRUE(e.found);
    // Kirsch: sigma1 peaks at the circle's sides (3 x 10 - 5 = 25 on the boundary), so the
    // greatest value beyond the band lies just outside it on the x axis, the least far out.
    EXPECT_NEAR(std::fabs(e.max.x), 1.2, 0.15);
    EXPECT_NEAR(e.max.y, 0.0, 0.11);
    EXPECT_LT(e.max.value, 25.0);
    EXPECT_GT(e.max.value, 15.0);
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0 || grid.near_boundary[k] != 0) continue;
        EXPECT_LE(field.values[k].stress_1, e.max.value);
        EXPECT_GE(field.values[k].stress_1, e.min.value);
    }
}

TEST_F(MapTest, TensionFailureIsDrawnApartFromShear) {
    const SolvedModel model = solved_map(write_model("uniaxial.dat", kUniaxialModel));
    const MapGrid grid = make_grid({-3, 3, -3, 3}, 121, 121, model.segments);
    const MapField field = evaluated_map(model, grid, 1);
    const std::vector<double> tension = tension_failed(grid, field);
    // Tension in the crown's and invert's sectors (|x| < |y|), never by the sides (within 27
    // degrees of the x axis, beyond the near band's artefacts); shear failure elsewhere.
    int32_t crown = 0, sides = 0, shear = 0;
    for (size_t k = 0; k < tension.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const bool failed = field.strength_ratio[k] <= 1.0;
        if (tension[k] == 0.0) {
            shear += failed ? 1 : 0;
            continue;
        }
        EXPECT_TRUE(failed);
        if (std::fabs(grid.x[k]) < std::fabs(grid.y[k])) ++crown;
        if (std::fabs(grid.y[k]) < 0.5 * std::fabs(grid.x[k]) && grid.near_boundary[k] == 0) {
            ++sides;
        }
    }
    EXPECT_GT(shear, 100);
    EXPECT_GT(crown, 10);
    EXPECT_EQ(sides, 0);
    // Drawn: the blue of the tension outline and hatch is on the figure, and on none without it.
    FigureSettings settings;
    settings.levels = {0.0, 0.5, 1.0, 2.0, 5.0};
    const auto tension_pixels = [&](const SolvedModel &m, const MapGrid &g, const MapField &f) {
        const std::string png = path("tension.png");
        EXPECT_TRUE(write_figure_file(png, "png", m, g, f, settings).ok());
        RgbImage image;
        EXPECT_TRUE(read_png(png, image));
        return std::count(image.pixels.begin(), image.pixels.end(), 0x1432E6u);
    };
    EXPECT_GT(tension_pixels(model, grid, field), 500);
    const SolvedModel kirsch = solved_map(write_model("kirsch.dat", kKirschModel));
    const MapGrid kirsch_grid = make_grid({-3, 3, -3, 3}, 121, 121, kirsch.segments);
    EXPECT_EQ(tension_pixels(kirsch, kirsch_grid, evaluated_map(kirsch, kirsch_grid, 1)), 0);
}

TEST_F(MapTest, AFigurePLplotCouldNotDrawIsAnErrorInEveryFormat) {
    // A viewport of invalid limits: PLplot skips it and all that depends on it, silently but
    // for its lines on standard error, and the figure comes out blank.
    for (const char *format : {"png", "svg"}) {
        OutputFile output;
        ASSERT_TRUE(output.open(path(std::string("blank.") + format)).ok());
        const Status status = write_plot(
            output, format, [format] { set_plot_page(format, 4.0, 3.0); },
            [] {
                pladv(0);
                plvpor(0.6, 0.4, 0.1, 0.9);
                plwind(0.0, 1.0, 0.0, 1.0);
                plbox("bc", 0.0, 0, "bc", 0.0, 0);
            });
        ASSERT_FALSE(status.ok()) << format;
        EXPECT_NE(status.message().find("plvpor"), std::string::npos) << status.message();
    }
    // The next figure, drawn whole, is no error.
    OutputFile output;
    ASSERT_TRUE(output.open(path("whole.svg")).ok());
    EXPECT_TRUE(write_plot(
                    output, "svg", [] { set_plot_page("svg", 4.0, 3.0); },
                    [] {
                        pladv(0);
                        plvpor(0.1, 0.9, 0.1, 0.9);
                        plwind(0.0, 1.0, 0.0, 1.0);
                        plbox("bc", 0.0, 0, "bc", 0.0, 0);
                    })
                    .ok());
}

TEST(MeshMarks, OneTickAcrossTheBoundaryAtEveryElementEnd) {
    // A unit square, two elements a side, directed with the rock on the left: eight distinct
    // ends, each met by two elements.
    std::vector<BoundarySegment> square;
    const double corners[5][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int32_t side = 0; side < 4; ++side) {
        const double *a = corners[side], *b = corners[side + 1];
        const double m[2] = {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])};
        square.push_back({a[0], a[1], m[0], m[1], 0.5, 2 * side});
        square.push_back({m[0], m[1], b[0], b[1], 0.5, 2 * side + 1});
    }
    const std::vector<MarkSegment> ticks = element_end_ticks(square, 0.1);
    ASSERT_EQ(ticks.size(), 8u);
    for (const MarkSegment &t : ticks) {
        const double x = 0.5 * (t.x1 + t.x2), y = 0.5 * (t.y1 + t.y2);
        EXPECT_NEAR(std::hypot(t.x2 - t.x1, t.y2 - t.y1), 0.2, 1e-12);
        const bool corner = (x == 0.0 || x == 1.0) && (y == 0.0 || y == 1.0);
        // A corner's tick lies along its diagonal through the square's centre; a side's midpoint
        // tick square to that side.
        const double along_x = t.x2 - t.x1, along_y = t.y2 - t.y1;
        if (corner) {
            EXPECT_NEAR(along_x * (y - 0.5) - along_y * (x - 0.5), 0.0, 1e-12) << x << ", " << y;
        } else {
            const bool vertical_side = x == 0.0 || x == 1.0;
            EXPECT_NEAR(vertical_side ? along_y : along_x, 0.0, 1e-12) << x << ", " << y;
        }
    }
}

TEST_F(MapTest, MeshTicksAndQueryLinesAreDrawnOnTheMap) {
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    const MapGrid grid = make_grid({-3, 3, -3, 3}, 61, 61, model.segments);
    const MapField field = evaluated_map(model, grid, 1);
    FigureSettings plain;
    plain.levels = {0.0, 0.5, 1.0, 2.0, 5.0};
    FigureSettings marked = plain;
    marked.mesh = true;
    ProjectQueryLine line;
    line.name = "across";
    line.from = {-2.5, 2.0};
    line.to = {2.5, 2.0};
    marked.lines = {line};
    // Pixels of `colour` near the line y = 2, and ink just outside the circle, where the ticks
    // of the element ends reach beyond the boundary line.
    struct Counts {
        int32_t line = 0, ticks = 0;
    };
    const auto count = [&](const FigureSettings &settings) {
        FigureImage figure;
        EXPECT_TRUE(figure_image(path("marks.png"), model, grid, field, settings, &figure));
        const RgbImage &image = figure.image;
        Counts counts;
        for (int32_t y = 0; y < image.height; ++y) {
            for (int32_t x = 0; x < image.width; ++x) {
                const double px = figure.model_x(x), py = figure.model_y(y);
                const uint32_t pixel = image.at(x, y);
                if (pixel == 0x9600AAu && std::fabs(py - 2.0) < 0.05 && std::fabs(px) < 2.5) {
                    ++counts.line;
                }
                const double r = std::hypot(px, py);
                // Darker than the hatch's grey (70) in every channel: ink.
                const bool ink =
                    (pixel >> 16) < 50 && ((pixel >> 8) & 0xFF) < 50 && (pixel & 0xFF) < 50;
                if (ink && r > 1.03 && r < 1.05) ++counts.ticks;
            }
        }
        return counts;
    };
    const Counts without = count(plain), with = count(marked);
    EXPECT_EQ(without.line, 0);
    EXPECT_EQ(without.ticks, 0);
    EXPECT_GT(with.line, 1500);  // 5 units of about 0.9 inch, a few pixels thick
    EXPECT_GT(with.ticks, 40);   // at least one pixel for each of the 40 ends
}

TEST_F(MapTest, StressCrossesComeWithALegendCrossOfARoundStress) {
    const std::pair<double, double> keys[] = {{110.6, 100.0}, {60.0, 50.0}, {35.0, 20.0},
                                              {1.2, 1.0},     {0.37, 0.2},  {5.0, 5.0}};
    for (const auto &[largest, key] : keys) EXPECT_DOUBLE_EQ(key_stress(largest), key) << largest;
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    const MapGrid grid = make_grid({-3, 3, -3, 3}, 61, 61, model.segments);
    const MapField field = evaluated_map(model, grid, 1);
    const StressCrosses crosses = stress_crosses(grid, field, 10);
    ASSERT_FALSE(crosses.points.empty());
    for (const size_t k : crosses.points) EXPECT_EQ(grid.near_boundary[k], 0);
    // The largest stress among them spans 0.45 of the 10 cells' pitch.
    EXPECT_NEAR(crosses.largest * crosses.scale, 0.45 * 10 * 0.1, 1e-12);
    FigureSettings settings;
    settings.levels = {0.0, 1.0, 2.0};
    settings.cross_spacing = 10;
    const FigureText text =
        map_figure_text(model, grid, field, settings, map_extremes(grid, field, settings.quantity));
    EXPECT_EQ(text.panel.back(),
              "Legend cross: #gs#d1#u, #gs#d3#u of " + panel_number(key_stress(crosses.largest)));
    EXPECT_GT(text.key_inches, 0.0);
}
