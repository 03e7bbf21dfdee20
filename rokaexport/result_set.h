// result_set.h: a whole result file held in memory, as rokaexport reads it
#pragma once

#include <cstdint>
#include <vector>

// The three values of an element in the element record.
struct ElementValues {
    // Element length.
    float elem_len;
    // y component of the unit normal.
    float norm_y;
    // x component of the unit normal.
    float norm_x;
};

// The nine values of a result point in a point record, in their stored order.
struct PointValues {
    float point_x, point_y, stress_1, stress_3, stress_dir, disp_x, disp_y, strength_ratio,
        fail_angle;
};

// Header, element record and every point record of one result file.
struct ResultSet {
    // Number of the last pass; passes 0..last_pass are held.
    int32_t last_pass = 0;
    // Elements, and result points per pass.
    int32_t element_count = 0;
    // Element values in element order.
    std::vector<ElementValues> elements;
    // Points of every pass, pass after pass, element order within a pass.
    std::vector<PointValues> points;
};
