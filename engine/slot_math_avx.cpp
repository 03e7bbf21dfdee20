// slot_math_avx.cpp: the row functions on AVX, four slots at a time
#include <immintrin.h>
#include <sleef.h>

#include "engine/slot_math_paths.h"

namespace {
// Applies f to values in blocks of four; the last block is padded with ones.
template <typename Function>
void apply(Function f, int32_t count, double *values) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) _mm256_storeu_pd(values + i, f(_mm256_loadu_pd(values + i)));
    if (i == count) return;
    alignas(32) double tail[4] = {1.0, 1.0, 1.0, 1.0};
    for (int32_t n = i; n < count; ++n) tail[n - i] = values[n];
    _mm256_store_pd(tail, f(_mm256_load_pd(tail)));
    for (int32_t n = i; n < count; ++n) values[n] = tail[n - i];
}
}  // namespace

void logs_avx(int32_t count, double *values) {
    apply(Sleef_logd4_u10avx, count, values);
}

void atans_avx(int32_t count, double *values) {
    apply(Sleef_atand4_u10avx, count, values);
}
