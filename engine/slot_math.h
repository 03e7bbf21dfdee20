// slot_math.h: the logarithms and angles of a row of image slots
#pragma once

#include <cstdint>

// values[i] = ln(values[i]) for i < count.
void slot_logs(int32_t count, double *values);
// angles[i] = atan2(ordinate[i], abscissa[i]) for i < count, in (-pi, pi].
void slot_angles(int32_t count, const double *ordinate, const double *abscissa, double *angles);
