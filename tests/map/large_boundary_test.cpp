// large_boundary_test.cpp: outlines and grid placement of boundaries of thousands of segments,
// against the plain rules: every segment tried at every step and at every point
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/card_model.h"
#include "rocklib/map_grid.h"
#include "rokamap/boundary_chains.h"
#include "tests/map/map_support.h"
#include "tests/support/card_models.h"

namespace {
// The chains as the first rokamap drew them: each growth step scans every segment.
std::vector<BoundaryChain> scanned_chains(const std::vector<BoundarySegment> &segments,
                                          double tolerance) {
    std::vector<bool> used(segments.size(), false);
    std::vector<BoundaryChain> chains;
    const auto meets = [tolerance](double xa, double ya, double xb, double yb) {
        return std::hypot(xa - xb, ya - yb) <= tolerance;
    };
    for (size_t first = 0; first < segments.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        BoundaryChain chain;
        chain.x = {segments[first].x1, segments[first].x2};
        chain.y = {segments[first].y1, segments[first].y2};
        for (bool grew = true; grew;) {
            grew = false;
            for (size_t k = 0; k < segments.size(); ++k) {
                if (used[k]) continue;
                const BoundarySegment &s = segments[k];
                if (meets(s.x1, s.y1, chain.x.back(), chain.y.back())) {
                    chain.x.push_back(s.x2);
                    chain.y.push_back(s.y2);
                } else if (meets(s.x2, s.y2, chain.x.front(), chain.y.front())) {
                    chain.x.insert(chain.x.begin(), s.x1);
                    chain.y.insert(chain.y.begin(), s.y1);
                } else {
                    continue;
                }
                used[k] = true;
                grew = true;
            }
        }
        chain.closed = chain.x.size() > 3 &&
                       meets(chain.x.front(), chain.y.front(), chain.x.back(), chain.y.back());
        chains.push_back(std::move(chain));
    }
    return chains;
}

// Winding number by signed crossings of the ray towards +x, every segment tried.
bool scanned_inside(double x, double y, const std::vector<BoundarySegment> &segments) {
    int32_t winding = 0;
    for (const BoundarySegment &s : segments) {
        const bool up = s.y1 <= y && s.y2 > y;
        const bool down = s.y2 <= y && s.y1 > y;
        const double side = (s.x2 - s.x1) * (y - s.y1) - (x - s.x1) * (s.y2 - s.y1);
        if (up && side > 0.0) ++winding;
        if (down && side < 0.0) --winding;
    }
    return winding < 0;
}

bool scanned_near(double x, double y, const std::vector<BoundarySegment> &segments) {
    for (const BoundarySegment &s : segments) {
        const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
        const double px = x - s.x1, py = y - s.y1;
        const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        const double ex = px - t * dx, ey = py - t * dy;
        if (ex * ex + ey * ey < s.length * s.length) return true;
    }
    return false;
}

// The elements of a card model and, when `mirrors`, their images across both axes, in the order
// and direction rokamap's engine gives them: per element (+,+), (-,+), (+,-), (-,-), a mirror
// image reversed so that the rock stays on its left.
std::vector<BoundarySegment> card_segments(const CardModel &card, bool mirrors) {
    std::vector<BoundarySegment> segments;
    for (size_t i = 0; i < card.start_x.size(); ++i) {
        const double x1 = card.start_x[i], y1 = card.start_y[i];
        const double x2 = card.end_x[i], y2 = card.end_y[i];
        const double length = std::hypot(x2 - x1, y2 - y1);
        for (const int y_sign : {1, -1}) {
            for (const int x_sign : {1, -1}) {
                if (!mirrors && (x_sign < 0 || y_sign < 0)) continue;
                BoundarySegment s{x_sign * x1, y_sign * y1, x_sign * x2,
                                  y_sign * y2, length,      static_cast<int32_t>(i)};
                if (x_sign * y_sign < 0) {
                    std::swap(s.x1, s.x2);
                    std::swap(s.y1, s.y2);
                }
                segments.push_back(s);
            }
        }
    }
    return segments;
}

class LargeBoundary : public MapTest {
  protected:
    CardModel read_card(const std::string &text) {
        CardModel card;
        const Status status = read_card_model(write_model("card.dat", text), 100000, &card);
        EXPECT_TRUE(status.ok()) << status.message();
        return card;
    }
    // Quarter arcs about the origin and on the axes, closed by their images across both axes.
    std::vector<BoundarySegment> mirrored_quarters(int32_t per_arc) {
        const std::string n = std::to_string(per_arc);
        return card_segments(
            read_card("'QUARTERS' 1 3 1 1 20 0 1. 20000. 0.25 0. 0. 0.\n5. 5.\n" + n +
                      " 0. 0. 0. 90. 3. 1. 0.\n" + n + " 0. 8. 0. 180. 2. 0.5 0.\n" + n +
                      " 8. 0. 270. 450. 1.5 1. 0.\n0/\n"),
            true);
    }
};

void expect_same_chains(const std::vector<BoundaryChain> &chains,
                        const std::vector<BoundaryChain> &expected) {
    ASSERT_EQ(chains.size(), expected.size());
    for (size_t c = 0; c < chains.size(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(chains[c].closed, expected[c].closed);
        EXPECT_EQ(chains[c].x, expected[c].x);
        EXPECT_EQ(chains[c].y, expected[c].y);
    }
}
}  // namespace

// The images of a quarter model join only from pass to pass, the worst order for a scan.
TEST_F(LargeBoundary, MirroredChainsAsAScanGrowsThem) {
    const std::vector<BoundarySegment> segments = mirrored_quarters(700);
    ASSERT_EQ(segments.size(), 4u * 3 * 700);
    const std::vector<BoundaryChain> chains = boundary_chains(segments, 1e-4);
    expect_same_chains(chains, scanned_chains(segments, 1e-4));
    // The circle about the origin, and each half ellipse on an axis with its mirror image.
    EXPECT_EQ(std::count_if(chains.begin(), chains.end(),
                            [](const BoundaryChain &c) { return c.closed; }),
              5);
}

// Segments in a shuffled order, their ends moved by up to twice the tolerance: chains break and
// join at many places, at every tolerance from far below the moves to far above them.
TEST_F(LargeBoundary, ShuffledAndDisturbedChainsAsAScanGrowsThem) {
    std::vector<BoundarySegment> segments =
        card_segments(read_card(ring_model(9, 150).text), false);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> move(-1e-4, 1e-4);
    for (BoundarySegment &s : segments) {
        s.x1 += move(random);
        s.y2 += move(random);
    }
    std::shuffle(segments.begin(), segments.end(), random);
    for (const double tolerance : {1e-6, 1e-4, 2e-4, 0.05}) {
        SCOPED_TRACE(tolerance);
        expect_same_chains(boundary_chains(segments, tolerance),
                           scanned_chains(segments, tolerance));
    }
}

// Every third row of a 120 x 120 grid, each point against every segment: a window over 25 of 100
// openings of 120 elements, and the quarter model's images around the origin.
TEST_F(LargeBoundary, GridPlacesPointsAsEverySegmentTriedDoes) {
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored);
        const std::vector<BoundarySegment> segments =
            mirrored ? mirrored_quarters(100)
                     : card_segments(read_card(ring_model(100, 60).text), false);
        const MapWindow window =
            mirrored ? MapWindow{-4.0, 4.0, -4.0, 4.0} : MapWindow{-2.0, 18.0, -2.0, 18.0};
        const MapGrid grid = make_grid(window, 120, 120, segments);
        int32_t openings = 0, near = 0;
        for (int32_t row = 0; row < grid.rows; row += 3) {
            for (int32_t column = 0; column < grid.columns; ++column) {
                const size_t k = static_cast<size_t>(row) * grid.columns + column;
                const bool inside = scanned_inside(grid.x[k], grid.y[k], segments);
                const bool close = scanned_near(grid.x[k], grid.y[k], segments);
                ASSERT_EQ(grid.place[k] == PointPlace::kOpening, inside) << "point " << k;
                ASSERT_EQ(grid.near_boundary[k] != 0, close) << "point " << k;
                openings += inside ? 1 : 0;
                near += close ? 1 : 0;
            }
        }
        EXPECT_GT(openings, 50);
        EXPECT_GT(near, 50);
    }
}

// A square opening whose corners and sides lie on grid points: rays through vertices and points
// on the segments themselves, every point of the grid against every segment.
TEST_F(LargeBoundary, PointsOnSegmentsAndVerticesAsEverySegmentTriedDoes) {
    std::vector<BoundarySegment> segments;
    // Clockwise from (0, 0), 8 segments of length 1 per side, all 32 ends on grid points.
    const double corners[5][2] = {{0, 0}, {0, 8}, {8, 8}, {8, 0}, {0, 0}};
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < 8; ++k) {
            const double *a = corners[side], *b = corners[side + 1];
            segments.push_back({a[0] + (b[0] - a[0]) * k / 8, a[1] + (b[1] - a[1]) * k / 8,
                                a[0] + (b[0] - a[0]) * (k + 1) / 8,
                                a[1] + (b[1] - a[1]) * (k + 1) / 8, 1.0, side * 8 + k});
        }
    }
    const MapGrid grid = make_grid(MapWindow{-4.0, 12.0, -4.0, 12.0}, 33, 33, segments);
    for (size_t k = 0; k < grid.x.size(); ++k) {
        ASSERT_EQ(grid.place[k] == PointPlace::kOpening,
                  scanned_inside(grid.x[k], grid.y[k], segments))
            << grid.x[k] << ", " << grid.y[k];
        ASSERT_EQ(grid.near_boundary[k] != 0, scanned_near(grid.x[k], grid.y[k], segments))
            << grid.x[k] << ", " << grid.y[k];
    }
}
