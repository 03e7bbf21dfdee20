// result_check.cpp: the result file just written, read back record by record
#include "fuzz/result_check.h"

#include <cmath>
#include <cstdio>

#include "common/result_framing.h"
#include "fuzz/in_process.h"

namespace {
// Values a point of one pass carries.
constexpr int32_t kPointValues = 9;
// Values an element carries in the element record.
constexpr int32_t kElementValues = 3;

void expect(RecordStatus status, const char *what) {
    if (status != RecordStatus::kOk) fuzz_failure(what);
}

// The next record holds exactly `count` finite reals.
void expect_finite_record(RecordReader &reader, int64_t count, const char *what) {
    expect(record_begin(reader), what);
    for (int64_t k = 0; k < count; ++k) {
        float value = 0.0f;
        expect(record_get_float(reader, value), what);
        if (!std::isfinite(value)) fuzz_failure(what);
    }
    float extra = 0.0f;
    if (record_get_float(reader, extra) != RecordStatus::kShort) fuzz_failure(what);
}
}  // namespace

void check_result_file(const char *name, int32_t last_pass, int32_t element_count) {
    std::FILE *file = std::fopen(name, "rb");
    if (file == nullptr) fuzz_failure("a finished run left no result file");
    RecordReader reader{};
    expect(framing_open(reader, file), "result file: start byte");
    expect(record_begin(reader), "result file: header record");
    int32_t header_passes = -1, header_elements = -1;
    expect(record_get_int32(reader, header_passes), "result file: header record");
    expect(record_get_int32(reader, header_elements), "result file: header record");
    if (header_passes != last_pass || header_elements != element_count) {
        fuzz_failure("result file: header differs from the run");
    }
    expect_finite_record(reader, int64_t{kElementValues} * element_count,
                         "result file: element record");
    for (int32_t pass = 0; pass <= last_pass; ++pass) {
        expect_finite_record(reader, int64_t{kPointValues} * element_count,
                             "result file: point record");
    }
    if (record_begin(reader) != RecordStatus::kEndOfFile) fuzz_failure("result file: end byte");
    if (std::fgetc(file) != EOF) fuzz_failure("result file: bytes after the end byte");
    std::fclose(file);
}
