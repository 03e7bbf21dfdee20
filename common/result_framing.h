// result_framing.h: the byte framing of the result file, shared by its writer and its reader
//
// The file is the byte 0x4B, the logical records, and the byte 0x82. A record of n data
// bytes is cut into blocks of at most 128 bytes, each written as a length byte, the data and
// the length byte again: every block but the last carries 128 bytes with length byte 0x81,
// the last carries the remaining 0..128 bytes with their count as length byte. Numbers are
// 32-bit little-endian integers and IEEE single-precision reals, encoded byte by byte.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr uint8_t kFileStartByte = 0x4B;
constexpr uint8_t kFileEndByte = 0x82;
constexpr uint8_t kContinuedBlock = 0x81;
constexpr int32_t kBlockBytes = 128;

// Writes records block by block, so a long record needs one block of memory.
struct RecordWriter {
    // File written to, open for binary writing.
    std::FILE *file;
    // Data of the block being filled.
    uint8_t block[kBlockBytes];
    // Bytes of `block` filled so far.
    int32_t used;
    // Set once any write has failed; later writes are skipped.
    bool failed;
};

// Starts the file on `file` with the start byte.
void framing_start_file(RecordWriter &writer, std::FILE *file);
void record_put_int32(RecordWriter &writer, int32_t value);
void record_put_float(RecordWriter &writer, float value);
// Writes the last block of the record being built.
void record_finish(RecordWriter &writer);
// Appends the end byte and flushes; the caller closes the file. Check `failed` afterwards.
void framing_finish_file(RecordWriter &writer);

enum class RecordStatus {
    kOk,
    kEndOfFile,  // the end byte 0x82 where a record starts
    kTruncated,  // the physical end of the file inside the framing
    kBadFormat,  // a byte that the framing does not allow
    kShort,      // the record holds fewer values than were requested
    kLong,       // the record holds more values than were read from it
};

// Reads records of the framing; values never need to be whole within one block.
struct RecordReader {
    // File read from, open for binary reading.
    std::FILE *file;
    // Data of the current block.
    uint8_t block[kBlockBytes];
    // Data bytes in `block`.
    int32_t length;
    // Next byte of `block` to hand out.
    int32_t position;
    // True when the current block is the record's last.
    bool last_block;
    // True between record_begin and the next record_begin.
    bool in_record;
};

// Checks the start byte.
RecordStatus framing_open(RecordReader &reader, std::FILE *file);
// Skips what is left of the current record and starts the next one.
RecordStatus record_begin(RecordReader &reader);
// Checks that no data is left in the current record; reads on through its blocks to see.
RecordStatus record_end(RecordReader &reader);
RecordStatus record_get_int32(RecordReader &reader, int32_t &value);
RecordStatus record_get_float(RecordReader &reader, float &value);
// A short text for a status other than kOk, for error reports.
const char *record_status_text(RecordStatus status);
