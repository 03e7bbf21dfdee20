// uread.h: the result file loader
#pragma once

#include <cstdint>

// Asks for the result file (unit 1), reads it whole into the arrays (50 elements, 600 points)
// and closes it. Too many points or elements end the program after fgend with the error text;
// a missing, short or badly framed file, or a negative count, ends it with the error report.
void UREAD(float *elem_len, float *norm_y, float *norm_x, float *point_x, float *point_y,
           float *disp_x, float *disp_y, float *stress_1, float *stress_3, float *stress_dir,
           float *strength_ratio, float *fail_angle, int32_t &last_pass, int32_t &element_count,
           int32_t &nrec, int32_t &npt);
