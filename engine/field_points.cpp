// field_points.cpp: stresses and displacements at field points off the boundary, over many threads
#include "engine/field_points.h"

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "analysis/control_block.h"
#include "engine/point_kernels.h"
#include "engine/point_stresses.h"

namespace {
// Points a thread takes at a time; small enough to balance, large enough to share little.
constexpr int32_t kPointsPerChunk = 64;

bool all_finite(const FieldPointValues &v) {
    const float fields[] = {v.sxx,      v.syy,        v.txy,    v.stress_1,
                            v.stress_3, v.stress_dir, v.disp_x, v.disp_y};
    return std::all_of(std::begin(fields), std::end(fields),
                       [](float f) { return std::isfinite(f); });
}

void evaluate_range(int32_t first, int32_t last, const float *x, const float *y,
                    const float *field_sxx, const float *field_syy, FieldPointValues *values) {
    for (int32_t i = first; i < last; ++i) {
        values[i] = evaluate_field_point(x[i], y[i], field_sxx[i], field_syy[i]);
    }
}

int32_t thread_count(int32_t requested, int32_t count) {
    int32_t threads = requested;
    if (threads <= 0) threads = static_cast<int32_t>(std::thread::hardware_concurrency());
    const int32_t chunks = (count + kPointsPerChunk - 1) / kPointsPerChunk;
    return std::max(1, std::min(threads, chunks));
}
}  // namespace

FieldPointValues evaluate_field_point(double x, double y, float field_sxx, float field_syy) {
    FieldPointValues values{};
    PointTerms terms;
    if (point_terms(x, y, &terms) != kNoSlot) return values;
    float xx_s[kMaxElements], xx_n[kMaxElements], yy_s[kMaxElements];
    float yy_n[kMaxElements], xy_s[kMaxElements], xy_n[kMaxElements];
    const InfluenceRows rows = {xx_s, xx_n, yy_s, yy_n, xy_s, xy_n};
    // A point off the boundary: the global frame and no self term, as at a later pass.
    point_influence(terms, 1.0, 0.0, kNoSlot, rows);
    float a = static_cast<float>(2.0 * field_sxx);
    float b = static_cast<float>(2.0 * field_syy);
    float t = 0.0f;
    induced_stress_sums(rows, &a, &b, &t);
    values.sxx = a * 0.5f;
    values.syy = b * 0.5f;
    values.txy = t * 0.5f;
    principal_stresses(a, b, t, &values.stress_1, &values.stress_3, &values.stress_dir);
    point_displacement(terms, kNoSlot, &values.disp_x, &values.disp_y);
    values.finite = 1;
    if (!all_finite(values)) values = FieldPointValues{};
    return values;
}

void evaluate_field_points(int32_t count, const float *x, const float *y, const float *field_sxx,
                           const float *field_syy, FieldPointValues *values, int32_t threads) {
    const int32_t workers = thread_count(threads, count);
    if (workers == 1) {
        evaluate_range(0, count, x, y, field_sxx, field_syy, values);
        return;
    }
    // Each point's values depend on that point alone, so any split gives the same results.
    std::vector<std::thread> pool;
    pool.reserve(workers);
    const int32_t share = (count + workers - 1) / workers;
    for (int32_t w = 0; w < workers; ++w) {
        const int32_t first = std::min(count, w * share);
        const int32_t last = std::min(count, first + share);
        pool.emplace_back(evaluate_range, first, last, x, y, field_sxx, field_syy, values);
    }
    for (std::thread &worker : pool) worker.join();
}
