// field_points.cpp: stresses and displacements at field points off the boundary, over many threads
#include "engine/field_points.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>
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

// The stresses at point p of a group whose terms are found, as a later pass computes them.
void stresses_at(const PointTerms &terms, float field_sxx, float field_syy, FieldPointValues *v) {
    float xx_s[kMaxElements], xx_n[kMaxElements], yy_s[kMaxElements];
    float yy_n[kMaxElements], xy_s[kMaxElements], xy_n[kMaxElements];
    const InfluenceRows rows = {xx_s, xx_n, yy_s, yy_n, xy_s, xy_n};
    // A point off the boundary: the global frame and no self term.
    point_influence(terms, 1.0, 0.0, kNoSlot, rows);
    float a = static_cast<float>(2.0 * field_sxx);
    float b = static_cast<float>(2.0 * field_syy);
    float t = 0.0f;
    induced_stress_sums(rows, &a, &b, &t);
    v->sxx = a * 0.5f;
    v->syy = b * 0.5f;
    v->txy = t * 0.5f;
    principal_stresses(a, b, t, &v->stress_1, &v->stress_3, &v->stress_dir);
}

// Points first .. first + count - 1 (count at most kPointGroup), their displacements side by side.
void evaluate_group(int32_t first, int32_t count, const float *x, const float *y,
                    const float *field_sxx, const float *field_syy, FieldPointValues *values) {
    PointTerms terms[kPointGroup];
    int32_t finite_count = 0;
    int32_t finite_index[kPointGroup];
    for (int32_t p = 0; p < count; ++p) {
        const int32_t i = first + p;
        values[i] = FieldPointValues{};
        if (point_terms(x[i], y[i], &terms[finite_count]) != kNoSlot) continue;
        stresses_at(terms[finite_count], field_sxx[i], field_syy[i], &values[i]);
        finite_index[finite_count++] = i;
    }
    if (finite_count == 0) return;
    const int32_t no_self[kPointGroup] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
    float disp_x[kPointGroup], disp_y[kPointGroup];
    point_displacements_of(finite_count, terms, no_self, disp_x, disp_y);
    for (int32_t p = 0; p < finite_count; ++p) {
        FieldPointValues &v = values[finite_index[p]];
        v.disp_x = disp_x[p];
        v.disp_y = disp_y[p];
        v.finite = 1;
        if (!all_finite(v)) v = FieldPointValues{};
    }
}

void evaluate_range(int32_t first, int32_t last, const float *x, const float *y,
                    const float *field_sxx, const float *field_syy, FieldPointValues *values) {
    for (int32_t i = first; i < last; i += kPointGroup) {
        evaluate_group(i, std::min(kPointGroup, last - i), x, y, field_sxx, field_syy, values);
    }
}

// Takes chunks of points until none is left, so that a slower core simply takes fewer.
void evaluate_chunks(std::atomic<int32_t> *next_chunk, int32_t count, const float *x,
                     const float *y, const float *field_sxx, const float *field_syy,
                     FieldPointValues *values) {
    for (;;) {
        const int32_t first = next_chunk->fetch_add(kPointsPerChunk);
        if (first >= count) return;
        evaluate_range(first, std::min(count, first + kPointsPerChunk), x, y, field_sxx, field_syy,
                       values);
    }
}

int32_t thread_count(int32_t requested, int32_t count) {
    int32_t threads = requested;
    if (threads <= 0) threads = static_cast<int32_t>(std::thread::hardware_concurrency());
    const int32_t chunks = (count + kPointsPerChunk - 1) / kPointsPerChunk;
    return std::max(1, std::min(threads, chunks));
}
}  // namespace

void evaluate_field_points(int32_t count, const float *x, const float *y, const float *field_sxx,
                           const float *field_syy, FieldPointValues *values, int32_t threads) {
    const int32_t workers = thread_count(threads, count);
    if (workers == 1) {
        evaluate_range(0, count, x, y, field_sxx, field_syy, values);
        return;
    }
    // Each point's values depend on that point alone, so any split gives the same results.
    std::atomic<int32_t> next_chunk{0};
    std::vector<std::thread> pool;
    pool.reserve(workers - 1);
    for (int32_t started = 1; started < workers; ++started) {
        try {
            pool.emplace_back(evaluate_chunks, &next_chunk, count, x, y, field_sxx, field_syy,
                              values);
        } catch (const std::system_error &) {
            break;  // no more threads to be had: those running and this one share the rest
        }
    }
    evaluate_chunks(&next_chunk, count, x, y, field_sxx, field_syy, values);
    for (std::thread &worker : pool) worker.join();
}
