// result_records.h: the result file's three records, their fields in file order, and the
// capacities both programs hold them in
//
// The file holds the run header, the element record, and one point record per pass
// 0..last_pass. Each record is framed as in result_framing.h; its values follow one another in
// the order of the fields below, element after element and point after point.
#pragma once

#include <cstdint>

#include "common/result_framing.h"

// Boundary elements of a model, and so result points per pass.
constexpr int32_t kMaxElements = 50;
// Result points the display program holds: every pass's points, end to end.
constexpr int32_t kMaxPoints = 600;

// The run header record.
struct RunHeader {
    // Number of the last pass; last_pass + 1 point records follow the element record.
    int32_t last_pass;
    // Number of elements, and of result points in every point record.
    int32_t element_count;
};

// One element's values in the element record.
struct ElementValues {
    // Length of the element.
    float elem_len;
    // y component of its unit normal (dx / L).
    float norm_y;
    // x component of its unit normal (-dy / L).
    float norm_x;
};

// One result point's values in a point record.
struct PointValues {
    // Position of the point in this pass.
    float point_x;
    float point_y;
    // Major and minor principal stress, compression positive.
    float stress_1;
    float stress_3;
    // Direction of the principal stresses, radians.
    float stress_dir;
    // Displacement.
    float disp_x;
    float disp_y;
    // Hoek-Brown strength over the major principal stress; 0 when not assessed.
    float strength_ratio;
    // Failure angle, degrees; 0 where none is computed.
    float fail_angle;
};

// Writes the whole run header record.
void put_run_header(RecordWriter &writer, const RunHeader &header);
// Append one element or one point to the record being built; record_finish ends the record.
void put_element(RecordWriter &writer, const ElementValues &element);
void put_point(RecordWriter &writer, const PointValues &point);

// Read the values of the current record (after record_begin), in file order.
RecordStatus get_run_header(RecordReader &reader, RunHeader &header);
RecordStatus get_element(RecordReader &reader, ElementValues &element);
RecordStatus get_point(RecordReader &reader, PointValues &point);
