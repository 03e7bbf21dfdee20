// block_tree_test.cpp: the matrix partition covers every entry once, far field only where smooth
#include "engine/block_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/synthetic_boundary.h"

TEST(BlockTreeTest, SeparationCountsEveryImageOfTheColumns) {
    // Two boxes far apart above and below the x axis: the mirror across it maps one onto the
    // other, the mirror across the y axis does not.
    const NodeBox upper{0.05, 0.25, 1.0, 1.2}, lower{0.05, 0.25, -1.2, -1.0};
    const struct {
        const char *name;
        std::vector<ImageSign> images;
        bool separated;
    } cases[] = {
        {"itself only", {{1, 1}}, true},
        {"mirror across x", {{1, 1}, {1, -1}}, false},
        {"mirror across y", {{1, 1}, {-1, 1}}, true},
        {"both mirrors", {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(well_separated(upper, lower, c.images, 2.0), c.separated);
        EXPECT_EQ(well_separated(lower, upper, c.images, 2.0), c.separated);
    }
    // A box is never separated from itself, nor from one that touches it.
    EXPECT_FALSE(well_separated(upper, upper, {{1, 1}}, 1e6));
    EXPECT_FALSE(well_separated(upper, NodeBox{0.25, 0.5, 1.2, 1.4}, {{1, 1}}, 1e6));
}

TEST(BlockTreeTest, BlocksCoverEveryEntryOnceAndFarFieldIsFarFromEveryImage) {
    const double eta = 2.0;
    const int32_t n = 600;
    for (const Boundary boundary :
         {Boundary::kTwoCircles, Boundary::kQuarterCircle, Boundary::kMirroredPair}) {
        SCOPED_TRACE(static_cast<int>(boundary));
        const SyntheticProblem problem = boundary_problem(boundary, n, 16);
        std::vector<int32_t> cover(int64_t(n) * n, 0);
        int32_t far = 0;
        for (const PlannedBlock &block : plan_blocks(problem.tree, problem.images, eta)) {
            const Cluster &rows = problem.tree.clusters[block.row_cluster];
            const Cluster &cols = problem.tree.clusters[block.col_cluster];
            for (int32_t j = cols.begin; j < cols.end; ++j) {
                for (int32_t i = rows.begin; i < rows.end; ++i) ++cover[i + int64_t(j) * n];
            }
            if (!block.far_field) {
                EXPECT_LT(rows.first_child, 0);  // near field is made of leaves only
                EXPECT_LT(cols.first_child, 0);
                continue;
            }
            ++far;
            // Checked on the elements themselves, mirrored here by their end points: every row
            // element lies at least min(diam) / eta from every image of every column element.
            const double least = std::min(box_diameter(rows.box), box_diameter(cols.box)) / eta;
            for (int32_t j = cols.begin; j < cols.end; ++j) {
                for (const ImageSign &image : problem.images) {
                    const Segment &s = problem.segments[j];
                    const std::vector<NodeBox> mirrored =
                        segment_boxes({{s.x1 * image.x_sign, s.y1 * image.y_sign,
                                        s.x2 * image.x_sign, s.y2 * image.y_sign}});
                    for (int32_t i = rows.begin; i < rows.end; ++i) {
                        const NodeBox point = segment_boxes({problem.segments[i]})[0];
                        ASSERT_GE(box_distance(point, mirrored[0]), least)
                            << "rows " << i << ", columns " << j;
                    }
                }
            }
        }
        EXPECT_GT(far, 0);
        EXPECT_TRUE(std::all_of(cover.begin(), cover.end(), [](int32_t c) { return c == 1; }));
    }
}
