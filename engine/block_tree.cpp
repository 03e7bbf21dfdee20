// block_tree.cpp: the partition of the matrix into near-field and far-field blocks
#include "engine/block_tree.h"

#include <algorithm>

NodeBox image_box(const NodeBox &box, const ImageSign &image) {
    NodeBox mapped = box;
    if (image.x_sign < 0) {
        mapped.x_min = -box.x_max;
        mapped.x_max = -box.x_min;
    }
    if (image.y_sign < 0) {
        mapped.y_min = -box.y_max;
        mapped.y_max = -box.y_min;
    }
    return mapped;
}

// A ground surface asks no test of its own: every point of the rock is nearer an element than the
// element's mirror across the surface, whose complement is the rest of the half-plane kernel.
bool well_separated(const NodeBox &rows, const NodeBox &cols, const std::vector<ImageSign> &images,
                    double eta) {
    const double size = std::min(box_diameter(rows), box_diameter(cols));
    for (const ImageSign &image : images) {
        const double distance = box_distance(rows, image_box(cols, image));
        if (!(distance > 0.0) || size > eta * distance) return false;
    }
    return true;
}

namespace {
void descend(const ClusterTree &tree, const std::vector<ImageSign> &images, double eta, int32_t row,
             int32_t col, std::vector<PlannedBlock> *blocks) {
    const Cluster &rows = tree.clusters[row], &cols = tree.clusters[col];
    if (well_separated(rows.box, cols.box, images, eta)) {
        blocks->push_back(PlannedBlock{row, col, true});
        return;
    }
    const bool split_rows = rows.first_child >= 0, split_cols = cols.first_child >= 0;
    if (!split_rows && !split_cols) {
        blocks->push_back(PlannedBlock{row, col, false});
        return;
    }
    // A leaf stays whole while the other side splits.
    const int32_t row_parts[2] = {split_rows ? rows.first_child : row, rows.second_child};
    const int32_t col_parts[2] = {split_cols ? cols.first_child : col, cols.second_child};
    for (int32_t r = 0; r < (split_rows ? 2 : 1); ++r) {
        for (int32_t c = 0; c < (split_cols ? 2 : 1); ++c) {
            descend(tree, images, eta, row_parts[r], col_parts[c], blocks);
        }
    }
}
}  // namespace

std::vector<PlannedBlock> plan_blocks(const ClusterTree &tree, const std::vector<ImageSign> &images,
                                      double eta) {
    std::vector<PlannedBlock> blocks;
    if (!tree.clusters.empty()) descend(tree, images, eta, 0, 0, &blocks);
    return blocks;
}
