// result_check.cpp: the result file just written, read back pass by pass
#include "fuzz/result_check.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "common/result_reader.h"
#include "fuzz/in_process.h"

namespace {
ResultReader reader;
ElementValues elements[kMaxElements];
PointValues points[kMaxElements];

void expect(ResultStatus status, const char *what) {
    if (status != ResultStatus::kOk) {
        std::fprintf(stderr, "%s\n", reader.text);
        fuzz_failure(what);
    }
}

// The record just read holds nothing more.
void expect_record_end(const char *what) {
    float extra = 0.0f;
    if (record_get_float(reader.records, extra) != RecordStatus::kShort) fuzz_failure(what);
}

void expect_finite(std::initializer_list<float> values, const char *what) {
    for (float value : values) {
        if (!std::isfinite(value)) fuzz_failure(what);
    }
}
}  // namespace

void check_result_file(const char *name, int32_t last_pass, int32_t element_count) {
    expect(result_open(reader, name, kNoPointLimit), "result file: start or run header");
    if (reader.header.last_pass != last_pass || reader.header.element_count != element_count) {
        fuzz_failure("result file: run header differs from the run");
    }
    expect(result_read_elements(reader, elements), "result file: element record");
    for (int32_t i = 0; i < element_count; ++i) {
        const ElementValues &e = elements[i];
        expect_finite({e.elem_len, e.norm_y, e.norm_x}, "result file: element not finite");
    }
    expect_record_end("result file: element record longer than its count");
    for (int32_t pass = 0; pass <= last_pass; ++pass) {
        expect(result_read_pass(reader, points), "result file: point record");
        for (int32_t i = 0; i < element_count; ++i) {
            const PointValues &p = points[i];
            expect_finite({p.point_x, p.point_y, p.stress_1, p.stress_3, p.stress_dir, p.disp_x,
                           p.disp_y, p.strength_ratio, p.fail_angle},
                          "result file: point not finite");
        }
        expect_record_end("result file: point record longer than its count");
    }
    if (record_begin(reader.records) != RecordStatus::kEndOfFile) {
        fuzz_failure("result file: no end byte after the last pass");
    }
    if (std::fgetc(reader.file) != EOF) fuzz_failure("result file: bytes after the end byte");
    result_close(reader);
}
