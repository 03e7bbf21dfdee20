// field_points.h: stresses and displacements at field points off the boundary, over many threads
#pragma once

#include <cstdint>

// Stresses and displacements at one field point off the boundary, from the solved fictitious loads
// and the current images, computed exactly as for a result point of a pass after pass 0 (same
// 32-bit running sums).
struct FieldPointValues {
    // Total stress in x, y: the given field stress plus the induced.
    float sxx, syy, txy;
    // As principal_stresses gives them for that state.
    float stress_1, stress_3, stress_dir;
    // Displacement.
    float disp_x, disp_y;
    // 0 when the point lies on an element's (or image's) end or line where the kernel has no
    // finite value; the other fields are then 0.
    int32_t finite;
};

// Evaluates `count` points (x[i], y[i]) with their field stresses (field_sxx[i], field_syy[i]) over
// `threads` threads (0: all cores); the results do not depend on the thread count.
void evaluate_field_points(int32_t count, const float *x, const float *y, const float *field_sxx,
                           const float *field_syy, FieldPointValues *values, int32_t threads);
