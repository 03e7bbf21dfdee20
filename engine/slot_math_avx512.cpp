// slot_math_avx512.cpp: the row functions on AVX-512F (without fused multiply-adds), eight slots at
// a time
#include <immintrin.h>
#include <sleef.h>

#include "engine/slot_math_paths.h"

namespace {
// Applies f to values in blocks of eight; the last block is padded with ones.
template <typename Function>
void apply(Function f, int32_t count, double *values) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) _mm512_storeu_pd(values + i, f(_mm512_loadu_pd(values + i)));
    if (i == count) return;
    alignas(64) double tail[8] = {1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0};
    for (int32_t n = i; n < count; ++n) tail[n - i] = values[n];
    _mm512_store_pd(tail, f(_mm512_load_pd(tail)));
    for (int32_t n = i; n < count; ++n) values[n] = tail[n - i];
}
}  // namespace

void logs_avx512(int32_t count, double *values) {
    apply(Sleef_logd8_u10avx512fnofma, count, values);
}

void atans_avx512(int32_t count, double *values) {
    apply(Sleef_atand8_u10avx512fnofma, count, values);
}
