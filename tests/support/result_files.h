// result_files.h: result files for the tests, written and read through the shared records
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/result_records.h"
#include "tests/support/files.h"

// A whole result file's content: header, element record, one point record per pass.
struct ResultModel {
    int32_t last_pass = 0;
    int32_t element_count = 0;
    // Per element: length, normal y, normal x.
    std::vector<float> elem_len, norm_y, norm_x;
    // Points of every pass, end to end.
    std::vector<PointValues> points;
};

// A circular opening of `elements` elements around the origin, traversed with increasing
// bearings, with `last_pass` + 1 layers of points one unit apart and smooth synthetic fields:
// displacements towards the opening, principal stresses that fade with distance, strength
// ratios rising with the pass (passes 0..2 fail) and failure angles alternating shear/tension.
ResultModel circle_model(int32_t elements, int32_t last_pass, float radius);

// Writes the model as a result file; `point_records` limits the point records written (all
// when negative) and `end_marker` adds the closing byte.
void write_result_file(const std::string &path, const ResultModel &model,
                       int32_t point_records = -1, bool end_marker = true);
// A header and element record as in the file, with `values_per_point` values per point record
// and `elements_written` element triples, for damaged files.
void write_custom_file(const std::string &path, int32_t last_pass, int32_t element_count,
                       int32_t elements_written, int32_t point_records, int32_t values_per_point);
// Reads a whole result file into a model through the shared reader.
bool read_result_file(const std::string &path, ResultModel &model);
