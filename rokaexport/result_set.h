// result_set.h: a whole result file held in memory, as rokaexport reads it
#pragma once

#include <cstdint>
#include <vector>

#include "common/result_records.h"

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
