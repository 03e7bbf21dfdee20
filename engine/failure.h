// failure.h: the Hoek-Brown assessment of one stress state
#pragma once

// Strength factor and failure angle of one stress state, exactly as the assessment of the result
// points computes them, with the constants of `control` (ucs, hb_m, hb_s); stress_1 is raised to
// the 1.0E-4 floor.
void assess_point_failure(float &stress_1, float stress_3, float &strength_ratio,
                          float &fail_angle);
