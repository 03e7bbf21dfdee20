// result_framing_test.cpp: exact bytes of the record framing and the strict reader
#include "common/result_framing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {
using Bytes = std::vector<uint8_t>;

// Writes records of the given numbers of 32-bit values (value k = k) and returns the bytes.
Bytes framed(const std::vector<int32_t> &record_values, bool finish = true) {
    std::FILE *file = std::tmpfile();
    RecordWriter writer{};
    framing_start_file(writer, file);
    for (int32_t count : record_values) {
        for (int32_t k = 0; k < count; ++k) record_put_int32(writer, k);
        record_finish(writer);
    }
    if (finish) framing_finish_file(writer);
    std::fflush(file);
    EXPECT_FALSE(writer.failed);
    // Writing has left the position at the end of the file, so ftell gives its size; this has to
    // come before the rewind.
    Bytes bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    EXPECT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    return bytes;
}

std::FILE *file_of(const Bytes &bytes) {
    std::FILE *file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    return file;
}

// Length bytes of the blocks of a single-record file, with their data counts checked.
std::vector<int> length_bytes(const Bytes &bytes) {
    std::vector<int> lengths;
    // The walk starts behind the start byte and stops at the last byte, the end marker. For 36
    // values the blocks stand at 1 and 131, and position 149 ends the loop.
    size_t at = 1;
    while (at < bytes.size() - 1) {
        int length = bytes[at];
        // kContinuedBlock is a mark, not a size: such a block holds 128 bytes and the record goes
        // on in the next one. Any other length byte is the data count itself.
        size_t data = length == kContinuedBlock ? 128 : static_cast<size_t>(length);
        EXPECT_EQ(bytes[at + 1 + data], length);
        lengths.push_back(length);
        at += data + 2;
    }
    return lengths;
}
}  // namespace

TEST(RecordFraming, EmptyRecord) {
    // Even a record without data takes one block: two zero length bytes with nothing between them.
    EXPECT_EQ(framed({0}), (Bytes{0x4B, 0x00, 0x00, 0x82}));
}

TEST(RecordFraming, SmallRecordExactBytes) {
    std::FILE *file = std::tmpfile();
    RecordWriter writer{};
    framing_start_file(writer, file);
    record_put_int32(writer, 0);
    record_put_int32(writer, 1);
    record_put_float(writer, 1.0f);
    record_finish(writer);
    framing_finish_file(writer);
    Bytes bytes(static_cast<size_t>(std::ftell(file)));
    std::rewind(file);
    ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), file), bytes.size());
    std::fclose(file);
    // Three values of 4 bytes give the length 0x0C on both sides. Values are stored low byte
    // first, so 1.0f, bits 0x3F800000, appears as 00 00 80 3F.
    EXPECT_EQ(bytes,
              (Bytes{0x4B, 0x0C, 0, 0, 0, 0, 1, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F, 0x0C, 0x82}));
}

TEST(RecordFraming, ExactlyOneBlockEndsWithLength80) {
    // 32 values fill 128 bytes exactly. The length is 0x80 and not the continued mark 0x81,
    // because no further block follows, not even an empty one.
    Bytes bytes = framed({32});
    EXPECT_EQ(bytes.size(), 1u + 130u + 1u);
    EXPECT_EQ(length_bytes(bytes), (std::vector<int>{0x80}));
}

TEST(RecordFraming, TwoFullBlocksAndARemainder) {
    Bytes bytes = framed({72});  // 288 bytes
    // 288 = 128 + 128 + 32, and the remainder gives 0x20. Two length bytes for each of the three
    // blocks make the 6 in the size below.
    EXPECT_EQ(length_bytes(bytes), (std::vector<int>{0x81, 0x81, 0x20}));
    EXPECT_EQ(bytes.size(), 1u + 288u + 6u + 1u);
}

TEST(RecordFraming, RecordOf144BytesSplitsAfter128) {
    EXPECT_EQ(length_bytes(framed({36})), (std::vector<int>{0x81, 0x10}));
}

TEST(RecordReader, RoundTripSkipsUnreadValuesAndStopsAtTheEndMarker) {
    std::FILE *file = file_of(framed({3, 72, 0}));
    RecordReader reader{};
    ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
    int32_t value = -1;
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    ASSERT_EQ(record_get_int32(reader, value), RecordStatus::kOk);
    EXPECT_EQ(value, 0);
    // Reading fewer values than the record holds skips the rest of it.
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    // The 40 values cross into the second block after value 31. The 128 bytes left over lie in two
    // blocks, 96 and 32, so the next record_begin has to skip across a block boundary.
    for (int32_t k = 0; k < 40; ++k) {
        ASSERT_EQ(record_get_int32(reader, value), RecordStatus::kOk);
        EXPECT_EQ(value, k);
    }
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    EXPECT_EQ(record_get_int32(reader, value), RecordStatus::kShort);
    EXPECT_EQ(record_begin(reader), RecordStatus::kEndOfFile);
    std::fclose(file);
}

TEST(RecordReader, DamageIsReported) {
    struct Case {
        const char *damage;
        Bytes bytes;
        RecordStatus first_read;
    };
    Bytes good = framed({36});
    // The whole file has 150 bytes; the first 100 end inside the first block's data.
    Bytes truncated(good.begin(), good.begin() + 100);
    Bytes bad_length = good;
    // Byte 1 is the first block's leading length byte; 0x90 is above 0x80 and is not the continued
    // mark either.
    bad_length[1] = 0x90;
    Bytes marker_inside = good;
    marker_inside[131] = 0x82;  // where the second block's length byte stands
    Bytes no_end_marker(good.begin(), good.end() - 1);
    const Case cases[] = {
        {"TruncatedBlock", truncated, RecordStatus::kTruncated},
        {"BadLengthByte", bad_length, RecordStatus::kBadFormat},
        {"EndMarkerInsideARecord", marker_inside, RecordStatus::kBadFormat},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.damage);
        std::FILE *file = file_of(c.bytes);
        RecordReader reader{};
        ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
        // Damage may show at record_begin or only at a later value; the loop stops at the first
        // status other than kOk and keeps it for the check.
        RecordStatus status = record_begin(reader);
        int32_t value;
        for (int32_t k = 0; k < 36 && status == RecordStatus::kOk; ++k) {
            status = record_get_int32(reader, value);
        }
        EXPECT_EQ(status, c.first_read);
        std::fclose(file);
    }
    // A file without its end marker meets the physical end where the next record would start.
    std::FILE *file = file_of(no_end_marker);
    RecordReader reader{};
    ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    // The only record is whole, so skipping it unread succeeds; the missing marker then gives
    // kTruncated, not kEndOfFile.
    EXPECT_EQ(record_begin(reader), RecordStatus::kTruncated);
    std::fclose(file);
}

// Values left unread in a record, in its current block or a later one; the next record then
// starts where it would have anyway.
TEST(RecordReader, RecordEndSeesValuesLeft) {
    struct Case {
        const char *name;
        int32_t written;
        int32_t read;
        RecordStatus end;
    };
    // With 33 values written, 132 bytes, 32 reads use up the first block exactly, so the value
    // left is found only by looking at the next block. With 32 written, the length 0x80 already
    // says that nothing follows.
    const Case cases[] = {
        {"EmptyRecord", 0, 0, RecordStatus::kOk},
        {"AllRead", 5, 5, RecordStatus::kOk},
        {"OneValueLeft", 5, 4, RecordStatus::kLong},
        {"ExactlyOneBlockAllRead", 32, 32, RecordStatus::kOk},
        {"ValueLeftInTheNextBlock", 33, 32, RecordStatus::kLong},
        {"TwoFullBlocksAndARemainderAllRead", 70, 70, RecordStatus::kOk},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::FILE *file = file_of(framed({c.written}));
        RecordReader reader{};
        ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
        ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
        int32_t value;
        for (int32_t k = 0; k < c.read; ++k) {
            ASSERT_EQ(record_get_int32(reader, value), RecordStatus::kOk);
            EXPECT_EQ(value, k);
        }
        EXPECT_EQ(record_end(reader), c.end);
        EXPECT_EQ(record_begin(reader), RecordStatus::kEndOfFile);
        std::fclose(file);
    }
}

TEST(RecordReader, WrongFirstByteIsABadFormat) {
    // These are the bytes of the empty-record file with only the start byte changed, from 0x4B to
    // 0x4C.
    std::FILE *file = file_of(Bytes{0x4C, 0x00, 0x00, 0x82});
    RecordReader reader{};
    EXPECT_EQ(framing_open(reader, file), RecordStatus::kBadFormat);
    std::fclose(file);
}
