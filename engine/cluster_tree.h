// cluster_tree.h: a binary tree of the boundary nodes by geometric bisection
#pragma once

#include <cstdint>
#include <vector>

// A node's extent: its element's bounding box.
struct NodeBox {
    double x_min, x_max, y_min, y_max;
};

// Nodes at positions begin..end-1 of the tree's order, the box that holds their extents, and the
// two children (-1 for a leaf).
struct Cluster {
    int32_t begin, end;
    NodeBox box;
    int32_t first_child = -1, second_child = -1;
};

struct ClusterTree {
    // order[k]: original index of the node placed at position k.
    std::vector<int32_t> order;
    // clusters[0] is the root; every cluster's children follow it.
    std::vector<Cluster> clusters;
};

// Splits the nodes in two at the middle of the longer side of the box of their extents' centres,
// until a cluster holds at most leaf_size nodes (at least 1). Middle rather than median: the
// halves keep the shape of the boundary where elements are graded, which makes more pairs of
// clusters far enough apart. Where the middle would leave less than an eighth of the nodes on
// one side, they are halved at the median along that side instead, so the tree stays of depth
// of order log N; nodes whose centres all coincide are halved by position. Within a half, nodes
// of equal coordinate keep their relative order.
ClusterTree make_cluster_tree(const std::vector<NodeBox> &boxes, int32_t leaf_size);

// Diagonal of a box.
double box_diameter(const NodeBox &box);
// Euclidean distance between two boxes (0 when they touch or overlap).
double box_distance(const NodeBox &a, const NodeBox &b);
