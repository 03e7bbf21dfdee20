// synthetic_boundary.h: straight elements on closed curves and a kernel like the engine's
#pragma once

#include <cstdint>
#include <vector>

#include "engine/block_source.h"
#include "engine/cluster_tree.h"

// A straight element from (x1, y1) to (x2, y2).
struct Segment {
    double x1, y1, x2, y2;
};

// `count` elements along the ellipse of semi-axes a (along x) and b about (centre_x, centre_y),
// from parameter angle from_degrees to to_degrees in equal steps.
std::vector<Segment> ellipse_segments(double centre_x, double centre_y, double a, double b,
                                      double from_degrees, double to_degrees, int32_t count);
// A whole circle of `count` elements.
std::vector<Segment> circle_segments(double centre_x, double centre_y, double radius,
                                     int32_t count);
// Each element's bounding box, for the cluster tree.
std::vector<NodeBox> segment_boxes(const std::vector<Segment> &segments);
// The elements placed in the tree's order.
std::vector<Segment> in_cluster_order(const std::vector<Segment> &segments,
                                      const ClusterTree &tree);

// The matrix of a second-kind boundary equation on the elements' midpoints: a 2 x 2 self term
// [[2, 0.3], [-0.3, 2]] plus, from every element image, len / (2 pi) times a double-layer term
// q (I + d d^T / r^2), q = (n . d) / r^2, an antisymmetric tangential term 0.2 (t . d) / r^2 and a
// logarithmic term 0.1 log r, d the offset from the image's midpoint to the point. It is
// non-symmetric, decays as 1/r, and needs one logarithm per entry pair and image.
class SyntheticSource : public BlockSource {
  public:
    SyntheticSource(const std::vector<Segment> &segments, const std::vector<ImageSign> &images);
    void block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
               int64_t ld) const override;
    int32_t node_count() const { return static_cast<int32_t>(mid_x_.size()); }
    // The whole 2N x 2N matrix, column-major.
    std::vector<double> dense() const;

  private:
    std::vector<ImageSign> images_;
    // Per element: midpoint, length / (2 pi), unit tangent and normal.
    std::vector<double> mid_x_, mid_y_, weight_, tangent_x_, tangent_y_;
};

// A boundary, its images, its cluster tree, and its elements and source in the tree's order.
struct SyntheticProblem {
    ClusterTree tree;
    std::vector<ImageSign> images;
    std::vector<Segment> segments;
    SyntheticSource source;
};
SyntheticProblem make_problem(const std::vector<Segment> &segments,
                              const std::vector<ImageSign> &images, int32_t leaf_size);

// The boundaries the solvers are checked and measured on, each of about `count` elements: a
// circle; a 10:1 ellipse; two unit circles 0.1 apart; a quarter circle with both mirrors (four
// images); a half ellipse with the mirror across the y axis (two images); and two circles either
// side of that mirror, with it, one nearly on the other's image. Elements on one side of a
// mirror are never nearer another's image than the element itself, so only the last shows that
// the partition heeds the images.
enum class Boundary { kCircle, kEllipse, kTwoCircles, kQuarterCircle, kHalfEllipse, kMirroredPair };
SyntheticProblem boundary_problem(Boundary boundary, int32_t count, int32_t leaf_size);
