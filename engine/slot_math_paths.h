// slot_math_paths.h: the row functions of each instruction set, behind the dispatch of slot_math
#pragma once

#include <cstdint>

// In place: values[i] = ln(values[i]), or atan(values[i]), for i < count.
void logs_scalar(int32_t count, double *values);
void atans_scalar(int32_t count, double *values);
// Built on x86 only (ROKA_AVX_PATHS).
void logs_avx(int32_t count, double *values);
void atans_avx(int32_t count, double *values);
void logs_avx512(int32_t count, double *values);
void atans_avx512(int32_t count, double *values);
