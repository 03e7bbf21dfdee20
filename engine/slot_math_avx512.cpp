// slot_math_avx512.cpp: the row functions on AVX-512F (without fused multiply-adds), eight slots at
// a time
#include <immintrin.h>
#include <sleef.h>

#include "engine/slot_math_blocks.h"
#include "engine/slot_math_paths.h"

void logs_avx512(int32_t count, double *values) {
    apply_in_blocks<8>(Sleef_logd8_u35avx512fnofma, _mm512_loadu_pd, _mm512_storeu_pd, count,
                       values);
}

void atans_avx512(int32_t count, double *values) {
    apply_in_blocks<8>(Sleef_atand8_u35avx512fnofma, _mm512_loadu_pd, _mm512_storeu_pd, count,
                       values);
}
