// fmm_evaluation.h: stresses and displacements at many points from a solved boundary by the fast
// multipole method
//
// The points and the elements' images each get a tree of boxes. Where a box of points and a box
// of images are well apart (the sum of their radii at most kAcceptance times the distance of
// their centres), the images act through their series (fmm_expansions.h); the rest, the near
// field, through the exact kernels of the boundary elements, self terms included. The series'
// order follows the tolerance asked for, so the values agree with the exact evaluation to about
// that part of the largest influence. The plan (trees, interaction lists) is made once; the
// values for any loads then take time and memory in proportion to the points and elements.
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/cluster_tree.h"
#include "engine/fmm_expansions.h"
#include "engine/point_evaluation.h"

struct FastEvaluationSettings {
    // Relative truncation error of the series.
    double tolerance = 1.0e-12;
    // Threads (0: all cores).
    int32_t threads = 0;
    // Points or images per leaf box.
    int32_t leaf_size = 32;
};

class FastEvaluation {
  public:
    // Plans the evaluation of `count` points (as for evaluate_points: position, frame, self
    // element, field stresses) against every image of `images`. The table and points are copied.
    static Status plan(const ImageTable &images, const ElasticConstants &constants, int32_t count,
                       const PointRequest<double> *points, const FastEvaluationSettings &settings,
                       FastEvaluation *out);

    // The points' sums, as evaluate_points gives them, for the elements' loads; without
    // `displacements` (the products of a solve need the stresses alone) those are 0.
    void evaluate(const double *load_shear, const double *load_normal, PointSums<double> *sums,
                  bool displacements = true) const;

    // Bytes the plan holds, and those an evaluation adds.
    uint64_t bytes() const;
    // Near-field pairs of a point and an image, and series translations between boxes.
    int64_t near_pairs() const { return near_pairs_; }
    int64_t far_pairs() const { return far_pairs_; }
    int32_t order() const { return rules_.order(); }

  private:
    struct Box {
        Complex centre;
        double radius;
    };
    ExpansionRules rules_;
    ElasticConstants constants_{};
    int32_t threads_ = 0;
    // The images one to an element, in the source tree's order, and the element each is of. The
    // table has no ground surface, so that its near field is the full plane's: the complement
    // comes through the mirrored lists below.
    ImageTable slots_;
    std::vector<int32_t> slot_element_;
    // The points in the target tree's order (self elements as slots of slots_), and where each
    // came from.
    std::vector<PointRequest<double>> points_;
    std::vector<int32_t> point_order_;
    ClusterTree sources_, targets_;
    std::vector<Box> source_boxes_, target_boxes_;
    // Clusters of each tree by depth, root first.
    std::vector<std::vector<int32_t>> source_levels_, target_levels_;
    // For target cluster t: far source clusters far_[far_start_[t]] on; for a target leaf, its
    // near source leaves near_[near_start_[t]] on.
    std::vector<int64_t> far_start_, near_start_;
    std::vector<int32_t> far_, near_;
    int64_t near_pairs_ = 0, far_pairs_ = 0;
    // With a ground surface the complement of the half-plane kernel acts through the source
    // boxes mirrored across it: their conjugated multipoles where far, the exact complement
    // where near, with lists of their own as far_ and near_.
    GroundSurface ground_;
    std::vector<Box> mirror_boxes_;
    std::vector<int64_t> mirror_far_start_, mirror_near_start_;
    std::vector<int32_t> mirror_far_, mirror_near_;

    void upward(const std::vector<Complex> &force, std::vector<Expansion> *multipoles) const;
    // The local series from the multipoles and, with a ground surface, their mirrors'.
    void downward(const std::vector<Expansion> &multipoles, const std::vector<Expansion> &mirrored,
                  std::vector<Expansion> *locals) const;
    // Bytes of the mirrored boxes, their lists and their series, of `series` bytes a box.
    uint64_t mirror_bytes(uint64_t series) const;
    void leaf_values(int32_t leaf, const Expansion &local, const double *slot_shear,
                     const double *slot_normal, bool displacements, PointSums<double> *sums) const;
};
