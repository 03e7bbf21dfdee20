// cluster_tree_test.cpp: the cluster tree's order, ranges, boxes and bisection at the middle
#include "engine/cluster_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/synthetic_boundary.h"

namespace {
double centre(const NodeBox &box, bool along_x) {
    return along_x ? 0.5 * (box.x_min + box.x_max) : 0.5 * (box.y_min + box.y_max);
}

// Every property a caller relies on: order is a permutation; the root covers every position;
// children split their parent's range where they meet; leaves hold at most leaf_size nodes;
// every cluster's box holds its nodes' boxes.
void expect_well_formed(const ClusterTree &tree, const std::vector<NodeBox> &boxes,
                        int32_t leaf_size) {
    const auto count = static_cast<int32_t>(boxes.size());
    std::vector<int32_t> sorted = tree.order;
    std::sort(sorted.begin(), sorted.end());
    for (int32_t k = 0; k < count; ++k) ASSERT_EQ(sorted[k], k);
    ASSERT_FALSE(tree.clusters.empty());
    EXPECT_EQ(tree.clusters[0].begin, 0);
    EXPECT_EQ(tree.clusters[0].end, count);
    for (size_t c = 0; c < tree.clusters.size(); ++c) {
        const Cluster &cluster = tree.clusters[c];
        SCOPED_TRACE(testing::Message() << "cluster " << c);
        if (cluster.first_child < 0) {
            EXPECT_EQ(cluster.second_child, -1);
            EXPECT_LE(cluster.end - cluster.begin, leaf_size);
            EXPECT_GT(cluster.end - cluster.begin, 0);
        } else {
            const Cluster &first = tree.clusters[cluster.first_child];
            const Cluster &second = tree.clusters[cluster.second_child];
            EXPECT_GT(cluster.first_child, static_cast<int32_t>(c));
            EXPECT_EQ(first.begin, cluster.begin);
            EXPECT_EQ(first.end, second.begin);
            EXPECT_EQ(second.end, cluster.end);
            EXPECT_GT(cluster.end - cluster.begin, leaf_size);
        }
        for (int32_t k = cluster.begin; k < cluster.end; ++k) {
            const NodeBox &node = boxes[tree.order[k]];
            EXPECT_LE(cluster.box.x_min, node.x_min);
            EXPECT_GE(cluster.box.x_max, node.x_max);
            EXPECT_LE(cluster.box.y_min, node.y_min);
            EXPECT_GE(cluster.box.y_max, node.y_max);
        }
    }
}
}  // namespace

TEST(ClusterTreeTest, TreesOfTheBoundariesAreWellFormed) {
    const struct {
        const char *name;
        std::vector<Segment> segments;
        int32_t leaf_size;
    } cases[] = {
        {"circle", circle_segments(0.0, 0.0, 1.0, 1000), 16},
        {"ellipse", ellipse_segments(0.0, 0.0, 10.0, 1.0, 0.0, 360.0, 777), 32},
        {"one node", circle_segments(0.0, 0.0, 1.0, 1), 8},
        {"leaf of one", circle_segments(3.0, -2.0, 0.5, 100), 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<NodeBox> boxes = segment_boxes(c.segments);
        expect_well_formed(make_cluster_tree(boxes, c.leaf_size), boxes, c.leaf_size);
    }
}

TEST(ClusterTreeTest, ChildrenLieEitherSideOfTheMiddleOfTheLongerSide) {
    // Graded elements along a bent line: the median and the middle differ, and the longer side
    // changes from x to y on the way down.
    std::vector<Segment> segments;
    double x = 0.0;
    for (int32_t k = 0; k < 300; ++k) {
        const double length = 0.001 * (1 + k % 17) * (k < 150 ? 1.0 : 4.0);
        segments.push_back(Segment{x, 0.3 * x * x, x + length, 0.3 * (x + length) * (x + length)});
        x += length;
    }
    const std::vector<NodeBox> boxes = segment_boxes(segments);
    const ClusterTree tree = make_cluster_tree(boxes, 10);
    expect_well_formed(tree, boxes, 10);
    for (const Cluster &cluster : tree.clusters) {
        if (cluster.first_child < 0) continue;
        double low[2] = {INFINITY, INFINITY}, high[2] = {-INFINITY, -INFINITY};
        for (int32_t k = cluster.begin; k < cluster.end; ++k) {
            for (int32_t axis = 0; axis < 2; ++axis) {
                low[axis] = std::min(low[axis], centre(boxes[tree.order[k]], axis == 0));
                high[axis] = std::max(high[axis], centre(boxes[tree.order[k]], axis == 0));
            }
        }
        const bool along_x = high[0] - low[0] >= high[1] - low[1];
        const double middle = 0.5 * (low[along_x ? 0 : 1] + high[along_x ? 0 : 1]);
        for (int32_t k = cluster.begin; k < cluster.end; ++k) {
            const bool in_first = k < tree.clusters[cluster.first_child].end;
            EXPECT_EQ(centre(boxes[tree.order[k]], along_x) < middle, in_first) << "position " << k;
        }
    }
}

TEST(ClusterTreeTest, NodesWithOneCentreAreHalvedByPosition) {
    // No middle separates them: the split must still end, in halves that keep the order.
    const std::vector<NodeBox> boxes(37, NodeBox{-1.0, 1.0, 2.0, 2.5});
    const ClusterTree tree = make_cluster_tree(boxes, 4);
    expect_well_formed(tree, boxes, 4);
    for (int32_t k = 0; k < 37; ++k) EXPECT_EQ(tree.order[k], k);
    EXPECT_EQ(tree.clusters[tree.clusters[0].first_child].end, 18);
}
