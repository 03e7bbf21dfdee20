// block_tree.h: the partition of the matrix into near-field and far-field blocks
#pragma once

#include <cstdint>
#include <vector>

#include "engine/block_source.h"
#include "engine/cluster_tree.h"

// A block of the partition: the nodes of clusters[row_cluster] by those of
// clusters[col_cluster]; far-field blocks are stored in low-rank form, the others dense.
struct PlannedBlock {
    int32_t row_cluster, col_cluster;
    bool far_field;
};

// The box that an image maps `box` to.
NodeBox image_box(const NodeBox &box, const ImageSign &image);

// True when the row cluster's box is well separated from every image of the column cluster's
// box: min(diam(rows), diam(cols)) <= eta * dist(rows, image of cols), with a positive distance.
// The element's own image is among them, so each far-field block is smooth in all its terms.
bool well_separated(const NodeBox &rows, const NodeBox &cols, const std::vector<ImageSign> &images,
                    double eta);

// The blocks that cover the matrix once: from the root pair down, a pair is far field when well
// separated, dense when both clusters are leaves, and otherwise split by the children of the
// clusters that have them. In the order of that descent.
std::vector<PlannedBlock> plan_blocks(const ClusterTree &tree, const std::vector<ImageSign> &images,
                                      double eta);
