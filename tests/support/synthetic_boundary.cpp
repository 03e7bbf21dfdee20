// synthetic_boundary.cpp: straight elements on closed curves and a kernel like the engine's
#include "tests/support/synthetic_boundary.h"

#include <algorithm>
#include <cmath>

std::vector<Segment> ellipse_segments(double centre_x, double centre_y, double a, double b,
                                      double from_degrees, double to_degrees, int32_t count) {
    const double to_radians = M_PI / 180.0;
    const double step = (to_degrees - from_degrees) * to_radians / count;
    std::vector<Segment> segments;
    for (int32_t k = 0; k < count; ++k) {
        const double t1 = from_degrees * to_radians + k * step, t2 = t1 + step;
        segments.push_back(Segment{centre_x + a * std::cos(t1), centre_y + b * std::sin(t1),
                                   centre_x + a * std::cos(t2), centre_y + b * std::sin(t2)});
    }
    return segments;
}

std::vector<Segment> circle_segments(double centre_x, double centre_y, double radius,
                                     int32_t count) {
    return ellipse_segments(centre_x, centre_y, radius, radius, 0.0, 360.0, count);
}

std::vector<NodeBox> segment_boxes(const std::vector<Segment> &segments) {
    std::vector<NodeBox> boxes;
    for (const Segment &s : segments) {
        boxes.push_back(NodeBox{std::min(s.x1, s.x2), std::max(s.x1, s.x2), std::min(s.y1, s.y2),
                                std::max(s.y1, s.y2)});
    }
    return boxes;
}

std::vector<Segment> in_cluster_order(const std::vector<Segment> &segments,
                                      const ClusterTree &tree) {
    std::vector<Segment> ordered;
    for (const int32_t node : tree.order) ordered.push_back(segments[node]);
    return ordered;
}

SyntheticSource::SyntheticSource(const std::vector<Segment> &segments,
                                 const std::vector<ImageSign> &images)
    : images_(images) {
    for (const Segment &s : segments) {
        const double length = std::hypot(s.x2 - s.x1, s.y2 - s.y1);
        mid_x_.push_back(0.5 * (s.x1 + s.x2));
        mid_y_.push_back(0.5 * (s.y1 + s.y2));
        weight_.push_back(length / (2.0 * M_PI));
        tangent_x_.push_back((s.x2 - s.x1) / length);
        tangent_y_.push_back((s.y2 - s.y1) / length);
    }
}

void SyntheticSource::block(int32_t row_begin, int32_t row_end, int32_t col_begin, int32_t col_end,
                            double *out, int64_t ld) const {
    for (int32_t j = col_begin; j < col_end; ++j) {
        double *first = out + 2 * (j - col_begin) * ld, *second = first + ld;
        for (int32_t i = row_begin; i < row_end; ++i) {
            const int64_t r = 2 * (i - row_begin);
            first[r] = first[r + 1] = second[r] = second[r + 1] = 0.0;
        }
        for (const ImageSign &image : images_) {
            // The image of the element: midpoint, tangent and normal mirrored alike.
            const double cx = mid_x_[j] * image.x_sign, cy = mid_y_[j] * image.y_sign;
            const double tx = tangent_x_[j] * image.x_sign, ty = tangent_y_[j] * image.y_sign;
            const double nx = ty, ny = -tx;
            const double w = weight_[j];
            const bool itself = image.x_sign > 0 && image.y_sign > 0;
            for (int32_t i = row_begin; i < row_end; ++i) {
                const int64_t r = 2 * (i - row_begin);
                if (itself && i == j) {
                    first[r] += 2.0;
                    first[r + 1] -= 0.3;
                    second[r] += 0.3;
                    second[r + 1] += 2.0;
                    continue;
                }
                const double dx = mid_x_[i] - cx, dy = mid_y_[i] - cy;  // d: image to point
                const double r2 = dx * dx + dy * dy, inv = 1.0 / r2;
                const double q = (nx * dx + ny * dy) * inv;  // double-layer density
                const double tangential = 0.2 * (tx * dx + ty * dy) * inv;
                const double log_r = 0.05 * std::log(r2);  // 0.1 log r
                const double coupling = q * dx * dy * inv;
                first[r] += w * (q * (1.0 + dx * dx * inv) + log_r);
                first[r + 1] += w * (coupling - tangential);
                second[r] += w * (coupling + tangential);
                second[r + 1] += w * (q * (1.0 + dy * dy * inv) + log_r);
            }
        }
    }
}

std::vector<double> SyntheticSource::dense() const {
    const int64_t n = 2 * int64_t(node_count());
    std::vector<double> matrix(n * n);
    block(0, node_count(), 0, node_count(), matrix.data(), n);
    return matrix;
}

SyntheticProblem make_problem(const std::vector<Segment> &segments,
                              const std::vector<ImageSign> &images, int32_t leaf_size) {
    ClusterTree tree = make_cluster_tree(segment_boxes(segments), leaf_size);
    std::vector<Segment> ordered = in_cluster_order(segments, tree);
    SyntheticSource source(ordered, images);
    return SyntheticProblem{std::move(tree), images, std::move(ordered), std::move(source)};
}

SyntheticProblem boundary_problem(Boundary boundary, int32_t count, int32_t leaf_size) {
    const std::vector<ImageSign> itself{{1.0, 1.0}};
    switch (boundary) {
        case Boundary::kCircle:
            return make_problem(circle_segments(0.0, 0.0, 1.0, count), itself, leaf_size);
        case Boundary::kEllipse:
            return make_problem(ellipse_segments(0.0, 0.0, 10.0, 1.0, 0.0, 360.0, count), itself,
                                leaf_size);
        case Boundary::kTwoCircles: {
            std::vector<Segment> segments = circle_segments(-1.05, 0.0, 1.0, count / 2);
            const std::vector<Segment> right = circle_segments(1.05, 0.0, 1.0, count - count / 2);
            segments.insert(segments.end(), right.begin(), right.end());
            return make_problem(segments, itself, leaf_size);
        }
        case Boundary::kQuarterCircle:
            return make_problem(ellipse_segments(0.0, 0.0, 1.0, 1.0, 0.0, 90.0, count),
                                {{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}}, leaf_size);
        case Boundary::kHalfEllipse:
            return make_problem(ellipse_segments(0.0, 0.0, 2.0, 1.0, -90.0, 90.0, count),
                                {{1.0, 1.0}, {-1.0, 1.0}}, leaf_size);
        case Boundary::kMirroredPair: {
            // Right circle about (0.8, 0), left one about (-0.85, 0.06): 0.65 apart, the left
            // one's image nearly on the right one, crossing it at two points.
            std::vector<Segment> segments = circle_segments(0.8, 0.0, 0.5, count / 2);
            const std::vector<Segment> left = circle_segments(-0.85, 0.06, 0.5, count - count / 2);
            segments.insert(segments.end(), left.begin(), left.end());
            return make_problem(segments, {{1.0, 1.0}, {-1.0, 1.0}}, leaf_size);
        }
    }
    return make_problem({}, itself, leaf_size);
}
