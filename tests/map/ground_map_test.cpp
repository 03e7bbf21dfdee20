// ground_map_test.cpp: a model with a ground surface: the points above it blank, the lines that
// meet it, its profile free of traction, its figure, and the warning of a surface left out
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "rocklib/query_line.h"
#include "rocklib/rock.h"
#include "rokamap/map_plot.h"
#include "rokamap/model_warnings.h"
#include "tests/map/map_support.h"
#include "tests/support/png_reader.h"

namespace {
// A pit 8 wide at the rim and 3 deep in the ground at y = 0, a drift of radius 1 below it.
const char *const kPitProject = R"(title = "Pit"
units = { length = "m", stress = "MPa" }
[rock]
young_modulus = 20000.0
poisson_ratio = 0.25
[strength]
criterion = "mohr-coulomb"
cohesion = 1.0
friction_angle = 35.0
[field]
type = "gravity"
unit_weight = 0.027
k_ratio = 1.5
[ground]
elevation = 0.0
profile = [[-4, 0], [-2, -3], [2, -3], [4, 0]]
[mesh]
element_length = 0.25
[[opening]]
name = "drift"
circle = { centre = [0.0, -8.0], radius = 1.0 }
)";

class GroundMapTest : public MapTest {
  protected:
    RockSolution solved(const std::string &text) {
        RockModel model;
        Status status = RockModel::load(write_model("pit.toml", text), &model);
        EXPECT_TRUE(status.ok()) << status.message();
        RockSolution solution;
        status = model.solve(SolverSettings(), &solution);
        EXPECT_TRUE(status.ok()) << status.message();
        return solution;
    }
};
}  // namespace

// Above the level, in the pit, and on the level between the profile's ends: not rock, valid 0
// with NaN values; below the profile and beside the pit: rock, in a table and on a map's grid.
TEST_F(GroundMapTest, PointsAboveTheGroundAreBlank) {
    const RockSolution solution = solved(kPitProject);
    struct Place {
        double x, y;
        bool rock;
    };
    const Place places[] = {{0.0, 1.0, false},   {10.0, 0.5, false}, {0.0, -1.0, false},
                            {-3.5, -0.2, false}, {1.0, 0.0, false},  {0.0, -3.5, true},
                            {-6.0, -1.0, true},  {6.0, -0.05, true}, {0.0, -5.0, true}};
    std::vector<double> x, y;
    for (const Place &p : places) {
        x.push_back(p.x);
        y.push_back(p.y);
    }
    PointTable table;
    ASSERT_TRUE(solution.points(x.data(), y.data(), x.size(), 1, &table).ok());
    MapGrid grid;
    grid.columns = static_cast<int32_t>(x.size());
    grid.rows = 1;
    grid.x = x;
    grid.y = y;
    place_scattered_points(grid, solution.model());
    const MapGrid map = make_grid({-8.0, 8.0, -12.0, 4.0}, 81, 81, solution.model());
    for (size_t k = 0; k < x.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "(" << x[k] << ", " << y[k] << ")");
        EXPECT_EQ(table.valid[k], places[k].rock ? 1 : 0);
        EXPECT_EQ(std::isnan(table.reals[0][k]), !places[k].rock);
        EXPECT_EQ(grid.place[k] == PointPlace::kRock, places[k].rock);
    }
    // Beyond the band along the boundary, where a chord and its curve could part: the level
    // itself is the surface, rock beside the pit.
    size_t open = 0;
    for (size_t k = 0; k < map.x.size(); ++k) {
        if (map.near_boundary[k] != 0) continue;
        const double px = map.x[k], py = map.y[k];
        const bool pit = py > -3.0 && py > -1.5 * (px + 4.0) && py > 1.5 * (px - 4.0);
        const bool drift = std::hypot(px, py + 8.0) < 1.0;
        const bool rock = py <= 0.0 && !pit && !drift;
        open += rock ? 0 : 1;
        EXPECT_EQ(map.place[k] == PointPlace::kRock, rock) << px << ", " << py;
    }
    EXPECT_GT(open, 1000u);
}

// A line crosses the level beside the pit where it reaches y = 0, and the pit's floor where it
// crosses the profile, but not the open level between the profile's ends.
TEST_F(GroundMapTest, QueryLinesMeetTheLevelBesideTheProfileAndTheProfile) {
    const RockSolution solution = solved(kPitProject);
    const auto crossings = [&](std::array<double, 2> from, std::array<double, 2> to) {
        ProjectQueryLine line;
        line.name = "down";
        line.from = from;
        line.to = to;
        line.points = 11;
        QueryLineValues values;
        EXPECT_TRUE(evaluate_query_line(solution.model(), line, 1, &values).ok());
        return values.crossings;
    };
    const std::vector<double> beside = crossings({6.0, 2.0}, {6.0, -4.0});
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_NEAR(beside[0], 2.0, 1e-12);
    const std::vector<double> through = crossings({0.5, 2.0}, {0.5, -4.0});
    ASSERT_EQ(through.size(), 1u);
    EXPECT_NEAR(through[0], 5.0, 1e-12);
    EXPECT_TRUE(crossings({-6.0, -0.05}, {6.0, -0.05}).size() == 2u);  // the two walls
}

// The profile carries no traction at its elements' midpoints, where the solve sets it: the
// stresses there, resolved on the element, vanish beside the field's.
TEST_F(GroundMapTest, TheProfileIsFreeOfTraction) {
    const RockSolution solution = solved(kPitProject);
    const SolvedModel &m = solution.model();
    ASSERT_EQ(m.opening_names.back(), "ground");
    int32_t profile_elements = 0;
    for (int32_t j = 0; j < m.element_count(); ++j) {
        if (m.opening_of_element[j] != 1) continue;
        ++profile_elements;
        const BoundaryPointValues &v = m.boundary_points[j];
        const double nx = m.elements.norm_x[j], ny = m.elements.norm_y[j];
        const double tx = v.sxx * nx + v.txy * ny, ty = v.txy * nx + v.syy * ny;
        // The field at the pit's floor is some 0.08 MPa vertically, 0.12 horizontally.
        EXPECT_NEAR(tx, 0.0, 1e-9) << j;
        EXPECT_NEAR(ty, 0.0, 1e-9) << j;
    }
    EXPECT_EQ(profile_elements, static_cast<int32_t>(m.ground_profile.size()) - 1);
    EXPECT_EQ(m.ground_profile.front()[0], -4.0);
    EXPECT_EQ(m.ground_profile.back()[0], 4.0);
}

// The open air above the ground and in the pit is drawn grey, as an opening is, and the level
// beside the pit as the boundary's ink line.
TEST_F(GroundMapTest, TheOpenAirAndTheSurfaceAreDrawn) {
    const RockSolution solution = solved(kPitProject);
    const SolvedModel &model = solution.model();
    const MapWindow w{-8.0, 8.0, -12.0, 4.0};
    const MapGrid grid = make_grid(w, 81, 81, model);
    const MapField field = evaluated_map(model, grid, 1);
    FigureSettings settings;
    settings.levels = {0.0, 0.5, 1.0, 2.0, 5.0};
    FigureImage figure;
    ASSERT_TRUE(figure_image(path("pit.png"), model, grid, field, settings, &figure));
    const RgbImage &image = figure.image;
    int32_t air = 0, grey_air = 0, pit = 0, grey_pit = 0;
    std::vector<uint8_t> level_columns(image.width, 0), ink_columns(image.width, 0);
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) {
            const double px = figure.model_x(x), py = figure.model_y(y);
            if (px < w.x_min || px > w.x_max || py < w.y_min || py > w.y_max) continue;
            const uint32_t pixel = image.at(x, y);
            const bool grey = pixel == 0xD7D7D7u;
            const bool ink =
                (pixel >> 16) < 50 && ((pixel >> 8) & 0xFF) < 50 && (pixel & 0xFF) < 50;
            if (py > 0.3 && py < 3.7 && std::fabs(px) < 7.7) {
                ++air;
                grey_air += grey;
            }
            if (py > -2.5 && py < -0.3 && std::fabs(px) < 1.5) {
                ++pit;
                grey_pit += grey;
            }
            // A column beside the pit meets the level's line within a few pixels of y = 0.
            if (std::fabs(py) < 0.05 && std::fabs(px) > 5.0 && std::fabs(px) < 7.7) {
                level_columns[x] = 1;
                if (ink) ink_columns[x] = 1;
            }
        }
    }
    ASSERT_GT(air, 1000);
    EXPECT_GT(grey_air, 0.95 * air);
    ASSERT_GT(pit, 500);
    EXPECT_GT(grey_pit, 0.95 * pit);
    const auto level = std::count(level_columns.begin(), level_columns.end(), 1);
    ASSERT_GT(level, 50);
    EXPECT_EQ(std::count(ink_columns.begin(), ink_columns.end(), 1), level);
}

// Without a ground, a gravitational model's opening within three of its widths of the surface
// is warned of, naming its cover and width; deeper, or with the ground, it is not.
TEST_F(GroundMapTest, ShallowOpeningsWithoutAGroundAreWarnedOf) {
    struct Case {
        const char *ground;
        // The top and bottom of a square 2 wide.
        const char *top, *bottom;
        bool warned;
    };
    const Case cases[] = {{"", "-5", "-7", true},
                          {"", "-7", "-9", false},
                          {"[ground]\nelevation = 0.0\n", "-5", "-7", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.ground << c.top);
        const std::string top = c.top, bottom = c.bottom;
        const std::string text =
            std::string(
                "title = \"T\"\nunits = { length = \"m\", stress = \"MPa\" }\n"
                "[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n"
                "[field]\ntype = \"gravity\"\nunit_weight = 0.027\nk_ratio = 1.0\n"
                "[mesh]\nelement_length = 0.25\n") +
            c.ground + "[[opening]]\nname = \"drift\"\npoints = [[-1, " + bottom + "], [1, " +
            bottom + "], [1, " + top + "], [-1, " + top + "]]\n";
        SolvedModel model;
        ASSERT_TRUE(read_solved_model(write_model("shallow.toml", text), &model).ok());
        std::vector<std::string> shallow;
        for (const std::string &warning : plausibility_warnings(model)) {
            if (warning.find("cover") != std::string::npos) shallow.push_back(warning);
        }
        ASSERT_EQ(shallow.size(), c.warned ? 1u : 0u);
        if (c.warned) {
            EXPECT_EQ(shallow[0].rfind("opening 'drift' has a cover of 5 m", 0), 0u) << shallow[0];
            EXPECT_NE(shallow[0].find("its width 2 m"), std::string::npos) << shallow[0];
        }
    }
}

// The default window reaches a tenth of its height above a ground within half its height above
// it, so that the surface shows; a deep model's window stays about its openings.
TEST_F(GroundMapTest, TheDefaultWindowShowsANearGround) {
    for (const double top : {-4.0, -20.0}) {
        SCOPED_TRACE(top);
        const std::string text =
            "title = \"T\"\n[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n"
            "[field]\ntype = \"gravity\"\nunit_weight = 0.027\nk_ratio = 1.0\n"
            "[ground]\nelevation = 0.0\n[mesh]\nelement_length = 0.5\n"
            "[[opening]]\nname = \"drift\"\npoints = [[-1, " +
            std::to_string(top - 2.0) + "], [1, " + std::to_string(top - 2.0) + "], [1, " +
            std::to_string(top) + "], [-1, " + std::to_string(top) + "]]\n";
        SolvedModel model;
        ASSERT_TRUE(read_solved_model(write_model("window.toml", text), &model).ok());
        // Unsolved, the model has no segments: those of its elements stand in.
        for (int32_t j = 0; j < model.element_count(); ++j) {
            const BoundaryModel &e = model.elements;
            model.segments.push_back(
                {e.start_x[j], e.start_y[j], e.end_x[j], e.end_y[j], e.length[j], j});
        }
        const MapWindow box = default_window(model.segments), w = default_window(model);
        // The square's box widened by its 2 wide on every side.
        EXPECT_EQ(box.y_max, top + 2.0);
        EXPECT_EQ(w.y_min, box.y_min);
        EXPECT_EQ(w.y_max, top == -4.0 ? 0.1 * (box.y_max - box.y_min) : box.y_max);
    }
}
