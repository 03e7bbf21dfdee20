// checked_points.cpp: the exact or the fast evaluation of many points, and the check of the fast
#include "engine/checked_points.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "engine/elapsed.h"
#include "engine/fmm_evaluation.h"
#include "engine/parallel_for.h"

namespace {
// The sample's seed: the same points are checked on every run of the same model.
constexpr uint64_t kCheckSeed = 0x5eed;
// The series are asked for a hundredth of the check's tolerance.
constexpr double kSeriesShare = 0.01;

// Distinct indices below count, m of them (all when m >= count), in ascending order.
std::vector<int32_t> sample_indices(int32_t count, int32_t m) {
    std::vector<int32_t> all(count);
    for (int32_t i = 0; i < count; ++i) all[i] = i;
    if (m >= count) return all;
    std::mt19937_64 random(kCheckSeed);
    for (int32_t k = 0; k < m; ++k) {
        std::uniform_int_distribution<int32_t> pick(k, count - 1);
        std::swap(all[k], all[pick(random)]);
    }
    all.resize(m);
    std::sort(all.begin(), all.end());
    return all;
}

Status check_sample(const SolvedBoundary<double> &boundary, int32_t count,
                    const PointRequest<double> *points, const PointSums<double> *sums,
                    const PointEvaluationSettings &settings, PointEvaluationReport *report) {
    double stress_peak = 0.0, displacement_peak = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        if (sums[i].finite == 0) continue;
        stress_peak = std::max(
            {stress_peak, std::fabs(sums[i].a), std::fabs(sums[i].b), std::fabs(sums[i].t)});
        displacement_peak =
            std::max({displacement_peak, std::fabs(sums[i].disp_x), std::fabs(sums[i].disp_y)});
    }
    const std::vector<int32_t> sample = sample_indices(count, settings.check_points);
    std::vector<PointSums<double>> exact(sample.size());
    // One point a task: the sample is small and every point meets every image.
    parallel_for(static_cast<int64_t>(sample.size()), settings.threads, [&](int64_t k) {
        evaluate_points(boundary, 1, points + sample[k], &exact[k], 1);
    });
    report->checked_points = static_cast<int32_t>(sample.size());
    for (size_t k = 0; k < sample.size(); ++k) {
        const PointSums<double> &fast = sums[sample[k]], &right = exact[k];
        if ((fast.finite == 0) != (right.finite == 0)) {
            return Status::error(
                "the fast evaluation and the exact kernels disagree on whether "
                "point " +
                std::to_string(sample[k] + 1) + " lies on an element");
        }
        if (right.finite == 0) continue;
        const double stress = std::max({std::fabs(fast.a - right.a), std::fabs(fast.b - right.b),
                                        std::fabs(fast.t - right.t)});
        const double displacement =
            std::max(std::fabs(fast.disp_x - right.disp_x), std::fabs(fast.disp_y - right.disp_y));
        report->stress_deviation =
            std::max(report->stress_deviation, stress_peak > 0.0 ? stress / stress_peak : stress);
        report->displacement_deviation =
            std::max(report->displacement_deviation,
                     displacement_peak > 0.0 ? displacement / displacement_peak : displacement);
    }
    const double worst = std::max(report->stress_deviation, report->displacement_deviation);
    if (!(worst <= settings.tolerance)) {
        char text[200];
        std::snprintf(text, sizeof text,
                      "the fast evaluation deviates from the exact kernels by %.1e of the "
                      "largest stress and %.1e of the largest displacement at %d checked "
                      "points, beyond %.0e",
                      report->stress_deviation, report->displacement_deviation,
                      report->checked_points, settings.tolerance);
        return Status::error(text);
    }
    return Status();
}
}  // namespace

Status evaluate_points_checked(const SolvedBoundary<double> &boundary, int32_t count,
                               const PointRequest<double> *points, PointSums<double> *sums,
                               const PointEvaluationSettings &settings,
                               PointEvaluationReport *report) {
    *report = PointEvaluationReport{};
    const auto start = std::chrono::steady_clock::now();
    const ImageTable &images = *boundary.images;
    if (count == 0) return Status();
    if (static_cast<int64_t>(count) * images.slot_count <= settings.exact_limit) {
        evaluate_points(boundary, count, points, sums, settings.threads);
        report->seconds = seconds_since(start);
        return Status();
    }
    FastEvaluationSettings fast;
    fast.tolerance = kSeriesShare * settings.tolerance;
    fast.threads = settings.threads;
    FastEvaluation evaluation;
    Status status =
        FastEvaluation::plan(images, boundary.constants, count, points, fast, &evaluation);
    if (!status.ok()) return status;
    evaluation.evaluate(boundary.load_shear, boundary.load_normal, sums);
    report->fast = true;
    report->series_order = evaluation.order();
    status = check_sample(boundary, count, points, sums, settings, report);
    report->seconds = seconds_since(start);
    return status;
}
