// slot_math.h: the logarithms and angles of a row of image slots, on the widest vector unit
//
// Every path runs SLEEF's same sequence of operations, none of them fused, so the results are
// bit for bit the same whichever path the CPU takes.
#pragma once

#include <cstdint>

// The instruction sets the row functions can run on, narrowest first.
enum class SlotMathPath : int32_t { kScalar, kAvx, kAvx512 };

// values[i] = ln(values[i]) for i < count.
void slot_logs(int32_t count, double *values);
// angles[i] = atan2(ordinate[i], abscissa[i]) for i < count, in (-pi, pi].
void slot_angles(int32_t count, const double *ordinate, const double *abscissa, double *angles);

// The widest path this CPU runs, which the row functions take from the start.
SlotMathPath widest_slot_math();
// Makes the row functions take `path` (one the CPU runs); for comparing the paths.
void use_slot_math(SlotMathPath path);
