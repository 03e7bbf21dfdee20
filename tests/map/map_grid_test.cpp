// map_grid_test.cpp: which grid points are rock, which lie near the boundary, and the outlines
#include <cmath>
#include <ostream>

#include "rocklib/map_limits.h"
#include "rokamap/boundary_chains.h"
#include "tests/analysis/analysis_support.h"
#include "tests/map/map_support.h"

namespace {
// A point of a bundled model and whether it lies inside an opening.
struct PlaceCase {
    const char *name;
    const char *model;
    double x, y;
    bool inside;
};

const PlaceCase kPlaceCases[] = {
    // The quarter model's opening is closed only by its three images.
    {"QuarterModelOwnQuadrant", "05-shaft-quarter-model.dat", 2.0, 2.0, true},
    {"QuarterModelMirroredQuadrant", "05-shaft-quarter-model.dat", -2.0, -2.5, true},
    {"QuarterModelRock", "05-shaft-quarter-model.dat", -3.5, 3.5, false},
    // The half model is closed by its half-turn image.
    {"HalfTurnModelCentre", "06-inclined-stope-half-turn.dat", 0.0, 0.0, true},
    {"HalfTurnModelImageHalf", "06-inclined-stope-half-turn.dat", -3.0, -5.0, true},
    {"HalfTurnModelAcrossTheDip", "06-inclined-stope-half-turn.dat", 3.0, -5.0, false},
    // Two openings: inside either one, and the pillar between them.
    {"TwinTunnelsLeft", "04-twin-tunnels-with-support.dat", -5.0, 600.0, true},
    {"TwinTunnelsRight", "04-twin-tunnels-with-support.dat", 7.5, 600.5, true},
    {"TwinTunnelsPillar", "04-twin-tunnels-with-support.dat", 0.0, 600.0, false},
    {"HorseshoeCorner", "02-horseshoe-tunnel-at-depth.dat", -2.9, 514.9, true},
    {"HorseshoeBelowFloor", "02-horseshoe-tunnel-at-depth.dat", 0.0, 515.1, false},
};

std::ostream &operator<<(std::ostream &out, const PlaceCase &c) {
    return out << c.name;
}

class PlaceTable : public MapTest, public testing::WithParamInterface<PlaceCase> {};
}  // namespace

TEST_P(PlaceTable, InsideAnOpeningOrInTheRock) {
    const PlaceCase &c = GetParam();
    const SolvedModel model = solved_map(example_path(c.model));
    EXPECT_EQ(inside_opening(c.x, c.y, model.segments), c.inside);
}

INSTANTIATE_TEST_SUITE_P(Examples, PlaceTable, testing::ValuesIn(kPlaceCases), CaseName());

TEST_F(MapTest, NearBoundaryWithinOneElementLength) {
    // The worked example: radius 5 in 24 elements of length 1.305.
    const SolvedModel model = solved_map(example_path("01-circular-opening.dat"));
    const double length = model.segments.front().length;
    EXPECT_NEAR(length, 2.0 * 5.0 * std::sin(M_PI / 24.0), 1e-5);
    // Off the midpoint of the element at bearing 7.5 degrees, along its normal.
    const double mid_r = 5.0 * std::cos(M_PI / 24.0);
    const double bx = std::sin(7.5 * M_PI / 180.0), by = std::cos(7.5 * M_PI / 180.0);
    EXPECT_TRUE(
        near_boundary((mid_r + 0.95 * length) * bx, (mid_r + 0.95 * length) * by, model.segments));
    EXPECT_FALSE(
        near_boundary((mid_r + 1.05 * length) * bx, (mid_r + 1.05 * length) * by, model.segments));
    // Inside the opening, as near as outside.
    EXPECT_TRUE(
        near_boundary((mid_r - 0.5 * length) * bx, (mid_r - 0.5 * length) * by, model.segments));
}

TEST_F(MapTest, MirroredBoundaryChainsIntoClosedOutlines) {
    struct Outline {
        const char *model;
        size_t closed_chains;
    };
    for (const Outline &o :
         {Outline{"05-shaft-quarter-model.dat", 1}, Outline{"06-inclined-stope-half-turn.dat", 1},
          Outline{"04-twin-tunnels-with-support.dat", 2},
          Outline{"02-horseshoe-tunnel-at-depth.dat", 1}}) {
        const SolvedModel model = solved_map(example_path(o.model));
        const std::vector<BoundaryChain> chains = boundary_chains(model.segments, 1e-3);
        size_t closed = 0, points = 0;
        for (const BoundaryChain &chain : chains) {
            closed += chain.closed ? 1 : 0;
            points += chain.x.size() - 1;
        }
        EXPECT_EQ(closed, o.closed_chains) << o.model;
        EXPECT_EQ(chains.size(), o.closed_chains) << o.model;
        EXPECT_EQ(points, model.segments.size()) << o.model;  // every segment used once
    }
}

TEST_F(MapTest, DefaultWindowAndSquareCells) {
    // Twin tunnels: the box is 16 x 6 (x from -8 to 8), widened by 6 on every side.
    const SolvedModel model = solved_map(example_path("04-twin-tunnels-with-support.dat"));
    const MapWindow w = default_window(model.segments);
    EXPECT_NEAR(w.x_min, -14.0, 1e-3);
    EXPECT_NEAR(w.x_max, 14.0, 1e-3);
    EXPECT_NEAR(w.y_min, 591.0, 1e-3);
    EXPECT_NEAR(w.y_max, 609.0, 1e-3);
    int32_t columns = 0, rows = 0;
    square_cell_grid(w, 200, columns, rows);
    EXPECT_NEAR((w.x_max - w.x_min) / (columns - 1), (w.y_max - w.y_min) / (rows - 1), 0.01);
    EXPECT_NEAR(static_cast<double>(columns) * rows, 200.0 * 200.0, 400.0);
}

TEST(MapGrid, EveryWindowShapeKeepsTheGridWithinItsLimit) {
    struct Shape {
        MapWindow window;
        int32_t side;
    };
    // Square, thin both ways, thinner than the limit's square, and one of a degenerate ratio.
    for (const Shape &s :
         {Shape{{-1.0, 1.0, -1.0, 1.0}, 1000}, Shape{{-100.0, 100.0, 0.0, 1e-3}, 200},
          Shape{{0.0, 1e-3, -100.0, 100.0}, 200}, Shape{{0.0, 1e6, 0.0, 1.0}, 1000},
          Shape{{0.0, 1e300, 0.0, 1e-300}, 2}, Shape{{0.0, 4.0, 0.0, 1.0}, 1000}}) {
        int32_t columns = 0, rows = 0;
        square_cell_grid(s.window, s.side, columns, rows);
        EXPECT_GE(columns, 2) << s.window.x_max;
        EXPECT_GE(rows, 2) << s.window.x_max;
        EXPECT_LE(columns, kMaxGridSide) << s.window.x_max;
        EXPECT_LE(rows, kMaxGridSide) << s.window.x_max;
    }
}
