// result_records_test.cpp: where each field lies in the file, and what the reader refuses
#include "common/result_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/result_reader.h"
#include "tests/support/files.h"

namespace {
using Bytes = std::vector<uint8_t>;

// A result file of one element and one pass whose values are 1..3 and 1..9 in field order,
// written through the records or, with `raw`, value by value through the framing alone.
void write_numbered_file(const std::string &path, bool raw) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    // A fatal assertion needs a void function, and it leaves only this helper, not the test that
    // called it.
    ASSERT_NE(file, nullptr);
    RecordWriter writer{};
    framing_start_file(writer, file);
    // put_run_header finishes its own record. put_element and put_point leave that to the caller,
    // so that the values of several elements can share one record.
    put_run_header(writer, {0, 1});
    // The raw way does not depend on the field order inside put_element and put_point, so the
    // reader's naming is checked against file positions and not against the writer.
    if (raw) {
        for (int k = 1; k <= 3; ++k) record_put_float(writer, static_cast<float>(k));
    } else {
        put_element(writer, {1.0f, 2.0f, 3.0f});
    }
    record_finish(writer);
    if (raw) {
        for (int k = 1; k <= 9; ++k) record_put_float(writer, static_cast<float>(k));
    } else {
        put_point(writer, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f});
    }
    record_finish(writer);
    framing_finish_file(writer);
    std::fclose(file);
}

Bytes bytes_of(const std::string &path) {
    Bytes bytes;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    // The result of fgetc stays an int until EOF is ruled out; narrowed to a byte first, a data
    // byte 0xFF could be taken for the end.
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes.push_back(static_cast<uint8_t>(c));
    }
    std::fclose(file);
    return bytes;
}

float float_at(const Bytes &bytes, size_t at) {
    uint32_t word = 0;
    // The word is built low byte first, as the file stores it, whatever the byte order of the
    // host.
    for (int k = 0; k < 4; ++k) word |= static_cast<uint32_t>(bytes[at + k]) << (8 * k);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

// A file with the header's counts and `passes` point records of `elements` points each.
void write_counted_file(const std::string &path, int32_t last_pass, int32_t element_count,
                        int32_t elements, int32_t passes) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    RecordWriter writer{};
    framing_start_file(writer, file);
    put_run_header(writer, {last_pass, element_count});
    // The number written is separate from the header's element_count, so a header with a negative
    // count can still be paired with an empty element record.
    for (int32_t i = 0; i < elements; ++i) put_element(writer, {1.0f, 0.0f, 1.0f});
    record_finish(writer);
    for (int32_t j = 0; j < passes; ++j) {
        for (int32_t i = 0; i < elements; ++i) {
            // Each point carries its pass number as first value and its element index as second,
            // so a reader's test can tell which point it was given.
            put_point(writer, {static_cast<float>(j), static_cast<float>(i), 0, 0, 0, 0, 0, 0, 0});
        }
        record_finish(writer);
    }
    framing_finish_file(writer);
    std::fclose(file);
}
}  // namespace

// Offsets: start byte 1, header record 1 + 8 + 1, element record 1 + 12 + 1, point record 1 + 36.
TEST(ResultRecords, FieldsLieInTheFileInTheirOrder) {
    const TempFolder folder("result_records_");
    const std::string path = folder.file("numbered.res");
    write_numbered_file(path, false);
    Bytes bytes = bytes_of(path);
    // 1 + 10 + 14 + 38 + 1: start byte, the three records with their length bytes, end marker.
    ASSERT_EQ(bytes.size(), 64u);
    // The element record starts at 11, so its values start at 12, behind the length byte. It ends
    // at 24; the point record's length byte is at 25 and its values start at 26.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(float_at(bytes, 12 + 4 * k), k + 1.0f) << "field " << k;
    for (int k = 0; k < 9; ++k) EXPECT_EQ(float_at(bytes, 26 + 4 * k), k + 1.0f) << "field " << k;
}

TEST(ResultRecords, ReaderNamesTheValuesInFileOrder) {
    const TempFolder folder("result_records_");
    const std::string path = folder.file("numbered.res");
    write_numbered_file(path, true);
    ResultReader reader;
    ASSERT_EQ(result_open(reader, path.c_str(), kMaxPoints), ResultStatus::kOk) << reader.text;
    EXPECT_EQ(reader.header.last_pass, 0);
    EXPECT_EQ(reader.header.element_count, 1);
    ElementValues e[kMaxElements];
    ASSERT_EQ(result_read_elements(reader, e), ResultStatus::kOk);
    // norm_y lies before norm_x in the file, unlike the point and displacement pairs, where x
    // comes first.
    EXPECT_EQ((std::vector<float>{e[0].elem_len, e[0].norm_y, e[0].norm_x}),
              (std::vector<float>{1, 2, 3}));
    PointValues p[kMaxElements];
    ASSERT_EQ(result_read_pass(reader, p), ResultStatus::kOk);
    EXPECT_EQ((std::vector<float>{p[0].point_x, p[0].point_y, p[0].stress_1, p[0].stress_3,
                                  p[0].stress_dir, p[0].disp_x, p[0].disp_y, p[0].strength_ratio,
                                  p[0].fail_angle}),
              (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    result_close(reader);
}

// Without a point limit the reader takes every pass a file holds; elements stay capped, and
// after a refusal nothing more is read.
TEST(ResultReader, PointLimitAndElementCapacity) {
    struct Case {
        const char *name;
        int32_t last_pass, element_count;
        int64_t point_limit;
        ResultStatus status;
    };
    // The point count is (last_pass + 1) * element_count: 13 * 50 = 650 is over the limit, 12 * 50
    // = 600 just meets it and is accepted. For INT32_MAX the pass count itself would not fit in 32
    // bits.
    const Case cases[] = {
        {"650 points without limit", 12, 50, kNoPointLimit, ResultStatus::kOk},
        {"650 points, limit 600", 12, 50, kMaxPoints, ResultStatus::kTooMuchData},
        {"600 points, limit 600", 11, 50, kMaxPoints, ResultStatus::kOk},
        {"51 elements without limit", 0, 51, kNoPointLimit, ResultStatus::kTooMuchData},
        {"negative element count", 0, -1, kNoPointLimit, ResultStatus::kBadCount},
        {"negative last pass", -1, 0, kNoPointLimit, ResultStatus::kBadCount},
        {"pass count at the 32-bit limit", INT32_MAX, 0, kNoPointLimit, ResultStatus::kBadCount},
    };
    const TempFolder folder("result_reader_");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("counted.res");
        const bool whole = c.status == ResultStatus::kOk;
        // last_pass + 1 is computed only for accepted files, since it would overflow for
        // INT32_MAX. Refused files get a single pass, because the header alone decides the
        // refusal.
        write_counted_file(path, c.last_pass, c.element_count, std::max(c.element_count, 0),
                           whole ? c.last_pass + 1 : 1);
        ResultReader reader;
        ASSERT_EQ(result_open(reader, path.c_str(), c.point_limit), c.status) << reader.text;
        // Room for the 51 elements of that file: a refused header must not size a read.
        ElementValues elements[kMaxElements + 1];
        PointValues points[kMaxElements + 1];
        // A refusal by result_open is returned again by the next read, so the expected status is
        // the same in both places.
        EXPECT_EQ(result_read_elements(reader, elements), c.status) << reader.text;
        for (int32_t j = 0; whole && j <= c.last_pass; ++j) {
            ASSERT_EQ(result_read_pass(reader, points), ResultStatus::kOk) << reader.text;
            // The last point of the pass shows that the whole record was read and that the passes
            // come in order: in pass 3 of 50 elements it is x = 3, y = 49.
            EXPECT_EQ(points[c.element_count - 1].point_x, static_cast<float>(j));
            EXPECT_EQ(points[c.element_count - 1].point_y, c.element_count - 1.0f);
        }
        result_close(reader);
    }
}
