// checked_points.h: stresses and displacements at many points by the fast method where it pays,
// checked against the exact kernels
//
// Up to exact_limit pairs of a point and an image every point meets every image through the exact
// kernels (evaluate_points). Beyond, the fast multipole method (fmm_evaluation.h) evaluates them
// all, and a sample of check_points points, drawn with a fixed seed, is evaluated again through
// the exact kernels: a deviation beyond the tolerance, or a point one method finds on an element
// and the other not, is an error with its figures. A fault that touches a fraction f of the
// points escapes a sample of m with probability (1 - f)^m: 200 points find one that touches 1.5 %
// of them 95 times in 100, and the method's series are checked at every point they serve.
#pragma once

#include <cstdint>

#include "common/status.h"
#include "engine/point_evaluation.h"

struct PointEvaluationSettings {
    // Threads (0: all cores).
    int32_t threads = 0;
    // Largest deviation the check allows, as a part of the largest stress (or displacement)
    // among the points.
    double tolerance = 1.0e-8;
    // Pairs of a point and an image up to which every point is evaluated exactly.
    int64_t exact_limit = 20000000;
    // Points the check evaluates exactly.
    int32_t check_points = 200;
};

struct PointEvaluationReport {
    // True when the fast method evaluated the points.
    bool fast = false;
    int32_t series_order = 0;
    // Points checked exactly, and their largest deviations as parts of the peaks.
    int32_t checked_points = 0;
    double stress_deviation = 0.0, displacement_deviation = 0.0;
    double seconds = 0.0;
};

Status evaluate_points_checked(const SolvedBoundary<double> &boundary, int32_t count,
                               const PointRequest<double> *points, PointSums<double> *sums,
                               const PointEvaluationSettings &settings,
                               PointEvaluationReport *report);
