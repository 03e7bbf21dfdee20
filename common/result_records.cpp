// result_records.cpp: the result file's records, value by value in file order
#include "common/result_records.h"

#include <array>

namespace {
// The fields of each record in file order; the writer and the reader both walk these lists.
template <class Header>
auto header_fields(Header &h) {
    return std::array{&h.last_pass, &h.element_count};
}

template <class Element>
auto element_fields(Element &e) {
    return std::array{&e.elem_len, &e.norm_y, &e.norm_x};
}

template <class Point>
auto point_fields(Point &p) {
    return std::array{&p.point_x, &p.point_y, &p.stress_1,       &p.stress_3,  &p.stress_dir,
                      &p.disp_x,  &p.disp_y,  &p.strength_ratio, &p.fail_angle};
}

template <class Fields>
void put_floats(RecordWriter &writer, const Fields &fields) {
    for (const float *value : fields) record_put_float(writer, *value);
}

// Stops at the first value that the record cannot give.
template <class Fields>
RecordStatus get_floats(RecordReader &reader, const Fields &fields) {
    for (float *value : fields) {
        RecordStatus status = record_get_float(reader, *value);
        if (status != RecordStatus::kOk) return status;
    }
    return RecordStatus::kOk;
}
}  // namespace

void put_run_header(RecordWriter &writer, const RunHeader &header) {
    for (const int32_t *value : header_fields(header)) record_put_int32(writer, *value);
    record_finish(writer);
}

void put_element(RecordWriter &writer, const ElementValues &element) {
    put_floats(writer, element_fields(element));
}

void put_point(RecordWriter &writer, const PointValues &point) {
    put_floats(writer, point_fields(point));
}

RecordStatus get_run_header(RecordReader &reader, RunHeader &header) {
    for (int32_t *value : header_fields(header)) {
        RecordStatus status = record_get_int32(reader, *value);
        if (status != RecordStatus::kOk) return status;
    }
    return RecordStatus::kOk;
}

RecordStatus get_element(RecordReader &reader, ElementValues &element) {
    return get_floats(reader, element_fields(element));
}

RecordStatus get_point(RecordReader &reader, PointValues &point) {
    return get_floats(reader, point_fields(point));
}
