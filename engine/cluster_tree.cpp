// cluster_tree.cpp: a binary tree of the boundary nodes by geometric bisection
#include "engine/cluster_tree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Each half of a split at the middle holds at least this share (1 / kLeastShare) of the nodes.
constexpr int32_t kLeastShare = 8;

double centre_x(const NodeBox &box) {
    return 0.5 * (box.x_min + box.x_max);
}
double centre_y(const NodeBox &box) {
    return 0.5 * (box.y_min + box.y_max);
}

// The box holding the extents of the nodes at positions begin..end-1.
NodeBox extent_box(const std::vector<NodeBox> &boxes, const std::vector<int32_t> &order,
                   int32_t begin, int32_t end) {
    const double inf = std::numeric_limits<double>::infinity();
    NodeBox box{inf, -inf, inf, -inf};
    for (int32_t k = begin; k < end; ++k) {
        const NodeBox &node = boxes[order[k]];
        box.x_min = std::min(box.x_min, node.x_min);
        box.x_max = std::max(box.x_max, node.x_max);
        box.y_min = std::min(box.y_min, node.y_min);
        box.y_max = std::max(box.y_max, node.y_max);
    }
    return box;
}

// Reorders positions begin..end-1 into two halves and returns where the second starts.
int32_t split(const std::vector<NodeBox> &boxes, std::vector<int32_t> &order, int32_t begin,
              int32_t end) {
    const double inf = std::numeric_limits<double>::infinity();
    double x_min = inf, x_max = -inf, y_min = inf, y_max = -inf;
    for (int32_t k = begin; k < end; ++k) {
        const NodeBox &node = boxes[order[k]];
        x_min = std::min(x_min, centre_x(node));
        x_max = std::max(x_max, centre_x(node));
        y_min = std::min(y_min, centre_y(node));
        y_max = std::max(y_max, centre_y(node));
    }
    const bool along_x = x_max - x_min >= y_max - y_min;
    const double low = along_x ? x_min : y_min, high = along_x ? x_max : y_max;
    if (!(high > low)) return begin + (end - begin) / 2;  // all centres in one place
    const double middle = 0.5 * (low + high);
    const auto coordinate = [&](int32_t node) {
        return along_x ? centre_x(boxes[node]) : centre_y(boxes[node]);
    };
    // The lowest centre lies below the middle and the highest not: both halves hold a node.
    const auto second =
        std::stable_partition(order.begin() + begin, order.begin() + end,
                              [&](int32_t node) { return coordinate(node) < middle; });
    const auto at = static_cast<int32_t>(second - order.begin());
    const int32_t least = (end - begin) / kLeastShare;
    if (at - begin >= least && end - at >= least) return at;
    // Nodes crowded to one side (a mesh graded into a corner): halve them at the median, which
    // keeps the tree's depth of order log N.
    std::stable_sort(order.begin() + begin, order.begin() + end,
                     [&](int32_t a, int32_t b) { return coordinate(a) < coordinate(b); });
    return begin + (end - begin) / 2;
}
}  // namespace

ClusterTree make_cluster_tree(const std::vector<NodeBox> &boxes, int32_t leaf_size) {
    leaf_size = std::max<int32_t>(leaf_size, 1);
    ClusterTree tree;
    const auto count = static_cast<int32_t>(boxes.size());
    tree.order.resize(count);
    for (int32_t k = 0; k < count; ++k) tree.order[k] = k;
    tree.clusters.push_back(Cluster{0, count, extent_box(boxes, tree.order, 0, count)});
    // Breadth first: a cluster's index is below its children's, and siblings are adjacent.
    for (size_t c = 0; c < tree.clusters.size(); ++c) {
        const int32_t begin = tree.clusters[c].begin, end = tree.clusters[c].end;
        if (end - begin <= leaf_size) continue;
        const int32_t middle = split(boxes, tree.order, begin, end);
        const auto first = static_cast<int32_t>(tree.clusters.size());
        tree.clusters[c].first_child = first;
        tree.clusters[c].second_child = first + 1;
        tree.clusters.push_back(
            Cluster{begin, middle, extent_box(boxes, tree.order, begin, middle)});
        tree.clusters.push_back(Cluster{middle, end, extent_box(boxes, tree.order, middle, end)});
    }
    return tree;
}

double box_diameter(const NodeBox &box) {
    return std::hypot(box.x_max - box.x_min, box.y_max - box.y_min);
}

double box_distance(const NodeBox &a, const NodeBox &b) {
    const double dx = std::max({0.0, a.x_min - b.x_max, b.x_min - a.x_max});
    const double dy = std::max({0.0, a.y_min - b.y_max, b.y_min - a.y_max});
    return std::hypot(dx, dy);
}
