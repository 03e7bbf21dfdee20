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

// Every split is at the middle of the longer side of the centres' box, or, where that leaves
// less than an eighth of the nodes on a side, at the median along that side.
void expect_split_at_middle_or_median(const ClusterTree &tree, const std::vector<NodeBox> &boxes,
                                      int32_t *median_splits) {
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
        const int32_t count = cluster.end - cluster.begin;
        int32_t below = 0;
        for (int32_t k = cluster.begin; k < cluster.end; ++k) {
            below += centre(boxes[tree.order[k]], along_x) < middle;
        }
        const int32_t split = tree.clusters[cluster.first_child].end;
        const bool at_middle = below >= count / 8 && count - below >= count / 8;
        *median_splits += !at_middle;
        double first_high = -INFINITY, second_low = INFINITY;
        for (int32_t k = cluster.begin; k < cluster.end; ++k) {
            const double c = centre(boxes[tree.order[k]], along_x);
            if (k < split) first_high = std::max(first_high, c);
            if (k >= split) second_low = std::min(second_low, c);
        }
        EXPECT_EQ(split - cluster.begin, at_middle ? below : count / 2);
        EXPECT_LE(first_high, second_low);
        if (at_middle) {
            EXPECT_LT(first_high, middle);
            EXPECT_GE(second_low, middle);
        }
    }
}

TEST(ClusterTreeTest, SplitsAtTheMiddleOfTheLongerSideOrAtTheMedian) {
    // Graded elements along a bent line: the median and the middle differ, and the longer side
    // changes from x to y on the way down.
    std::vector<Segment> bent;
    double x = 0.0;
    for (int32_t k = 0; k < 300; ++k) {
        const double length = 0.001 * (1 + k % 17) * (k < 150 ? 1.0 : 4.0);
        bent.push_back(Segment{x, 0.3 * x * x, x + length, 0.3 * (x + length) * (x + length)});
        x += length;
    }
    // Elements halving in length into a corner at the origin: split at the middle, every
    // cluster would shed one element, 400 levels deep.
    std::vector<Segment> cornered;
    for (int32_t k = 0; k < 400; ++k) {
        const double end = std::pow(0.5, 0.1 * k), start = std::pow(0.5, 0.1 * (k + 1));
        cornered.push_back(Segment{start, 0.0, end, 0.0});
    }
    const struct {
        const char *name;
        std::vector<Segment> segments;
        bool medians;
    } cases[] = {{"bent graded line", bent, false}, {"graded into a corner", cornered, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<NodeBox> boxes = segment_boxes(c.segments);
        const ClusterTree tree = make_cluster_tree(boxes, 10);
        expect_well_formed(tree, boxes, 10);
        int32_t median_splits = 0;
        expect_split_at_middle_or_median(tree, boxes, &median_splits);
        EXPECT_EQ(median_splits > 0, c.medians);
        // At least an eighth of the nodes on each side: depth at most log(N / 10) / log(8 / 7).
        std::vector<int32_t> depth(tree.clusters.size(), 0);
        for (const Cluster &cluster : tree.clusters) {
            if (cluster.first_child < 0) continue;
            depth[cluster.first_child] = depth[cluster.second_child] =
                depth[&cluster - &tree.clusters[0]] + 1;
        }
        EXPECT_LE(*std::max_element(depth.begin(), depth.end()), 28);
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
