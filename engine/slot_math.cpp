// slot_math.cpp: the logarithms and angles of a row of image slots, on the widest vector unit
#include "engine/slot_math.h"

#include <sleef.h>

#include <cmath>

#include "engine/slot_math_paths.h"
#include "engine/vector_clones.h"

namespace {
// The row functions of one path.
struct RowFunctions {
    void (*logs)(int32_t, double *);
    void (*atans)(int32_t, double *);
};

RowFunctions functions_of(SlotMathPath path) {
#if defined(ROKA_AVX_PATHS)
    switch (path) {
        case SlotMathPath::kAvx512:
            return {logs_avx512, atans_avx512};
        case SlotMathPath::kAvx:
            return {logs_avx, atans_avx};
        case SlotMathPath::kScalar:
            break;
    }
#else
    (void)path;  // built without the AVX files: the scalar path is the only one
#endif
    return {logs_scalar, atans_scalar};
}

RowFunctions current = functions_of(widest_slot_math());

// atan2(y, x) from a = atan(y / x): the same angle in (-pi, pi] to the rounding of y / x, signed
// zeros included.
__attribute__((always_inline)) inline double angle_of(double a, double y, double x) {
    constexpr double kPi = 3.14159265358979323846;
    if (x > 0.0) return a;
    if (x < 0.0) return a + std::copysign(kPi, y);
    if (y != 0.0) return std::copysign(0.5 * kPi, y);
    return std::signbit(x) ? std::copysign(kPi, y) : y;
}
}  // namespace

// SLEEF's portable C functions: the scalar twins of its vector functions without fused
// multiply-adds.
void logs_scalar(int32_t count, double *values) {
    for (int32_t i = 0; i < count; ++i) values[i] = Sleef_logd1_u35purec(values[i]);
}

void atans_scalar(int32_t count, double *values) {
    for (int32_t i = 0; i < count; ++i) values[i] = Sleef_atand1_u35purec(values[i]);
}

void slot_logs(int32_t count, double *values) {
    current.logs(count, values);
}

ROKA_VECTOR_CLONES void slot_angles(int32_t count, const double *ordinate, const double *abscissa,
                                    double *angles) {
    // The one-argument arctangent of the quotient is cheaper than atan2 and vectorises.
    for (int32_t i = 0; i < count; ++i) angles[i] = ordinate[i] / abscissa[i];
    current.atans(count, angles);
    for (int32_t i = 0; i < count; ++i) angles[i] = angle_of(angles[i], ordinate[i], abscissa[i]);
}

SlotMathPath widest_slot_math() {
#if defined(ROKA_AVX_PATHS)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return SlotMathPath::kAvx512;
    if (__builtin_cpu_supports("avx")) return SlotMathPath::kAvx;
#endif
    return SlotMathPath::kScalar;
}

void use_slot_math(SlotMathPath path) {
    current = functions_of(path);
}
