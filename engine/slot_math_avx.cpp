// slot_math_avx.cpp: the row functions on AVX, four slots at a time
#include <immintrin.h>
#include <sleef.h>

#include "engine/slot_math_blocks.h"
#include "engine/slot_math_paths.h"

void logs_avx(int32_t count, double *values) {
    apply_in_blocks<4>(Sleef_logd4_u35avx, _mm256_loadu_pd, _mm256_storeu_pd, count, values);
}

void atans_avx(int32_t count, double *values) {
    apply_in_blocks<4>(Sleef_atand4_u35avx, _mm256_loadu_pd, _mm256_storeu_pd, count, values);
}
