// result_data.h: the display program's blocks: the loaded results and the display state
#pragma once

#include <cstdint>

#include "common/result_records.h"

// Result data as loaded by UREAD; nothing changes it afterwards.
struct ResultData {
    // Length of each boundary element.
    float elem_len[kMaxElements];
    // y component of each element's unit normal (the element runs along -norm_y, norm_x).
    float norm_y[kMaxElements];
    // x component of each element's unit normal.
    float norm_x[kMaxElements];
    // World x of every result point.
    float point_x[kMaxPoints];
    // World y of every result point (drawn downward on the screen).
    float point_y[kMaxPoints];
    // Displacement x of every point.
    float disp_x[kMaxPoints];
    // Displacement y of every point.
    float disp_y[kMaxPoints];
    // Major principal stress at every point, compression positive.
    float stress_1[kMaxPoints];
    // Minor principal stress at every point.
    float stress_3[kMaxPoints];
    // Principal direction at every point, radians from world y towards world x.
    float stress_dir[kMaxPoints];
    // Strength factor at every point; at most 1.0 means failed.
    float strength_ratio[kMaxPoints];
    // Failure angle at every point, degrees; 90.0 and more marks failure in tension.
    float fail_angle[kMaxPoints];
    // Number of the last pass, from the file header.
    int32_t last_pass;
    // Number of boundary elements, from the file header.
    int32_t element_count;
    // Number of point records: last_pass + 1.
    int32_t nrec;
    // Number of result points: nrec x element_count.
    int32_t npt;
};

// Display state of the frame sequence.
struct DisplayState {
    // 0: the four frames in the quarters of one screen; 1: one frame at a time.
    int32_t layout;
    // Last key code (BS -1, ESC 0, RET 1, PrtSc 2), used as the pending scale step.
    int32_t kstep;
    // Automatic scale-up drawings left for the displacement frame.
    int32_t nauto;
    // Displaced x of every point in the displacement frame.
    float xd[kMaxPoints];
    // Displaced y of every point.
    float yd[kMaxPoints];
    // Length of the reference bar, world units.
    float barlen;
    // Stress that the legend cross shows.
    float sleg;
    // Half-length of the largest stress_1 arm, as a fraction of the window height.
    float sfrac;
    // World length per unit of stress for the crosses; 0 when there is no scale.
    float sscale;
    // Left edge of the world window.
    float xmin;
    // Top edge of the world window.
    float ymin;
    // Right edge of the world window.
    float xmax;
    // Bottom edge of the world window.
    float ymax;
    // World x of the legend symbol.
    float xleg;
    // World y of the legend symbol.
    float yleg;
    // Text row of the current viewport's top left corner.
    int32_t itrow;
    // Text column of the current viewport's top left corner.
    int32_t itcol;
};

extern ResultData results;
extern DisplayState display_state;
