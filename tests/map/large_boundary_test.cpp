// large_boundary_test.cpp: outlines of boundaries of thousands of segments, against the plain
// rule: every segment tried at every step
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "analysis/card_model.h"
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
        return read_card_model(write_model("card.dat", text).c_str(), 100000);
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
