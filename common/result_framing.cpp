// result_framing.cpp: the byte framing of the result file, shared by its writer and its reader
#include "common/result_framing.h"

#include <cstring>

namespace {
void write_bytes(RecordWriter &writer, const uint8_t *bytes, size_t count) {
    if (writer.failed) return;
    if (count > 0 && std::fwrite(bytes, 1, count, writer.file) != count) writer.failed = true;
}

void write_block(RecordWriter &writer, uint8_t length_byte) {
    write_bytes(writer, &length_byte, 1);
    write_bytes(writer, writer.block, static_cast<size_t>(writer.used));
    write_bytes(writer, &length_byte, 1);
    writer.used = 0;
}

void put_word(RecordWriter &writer, uint32_t word) {
    for (int shift = 0; shift < 32; shift += 8) {
        if (writer.used == kBlockBytes) write_block(writer, kContinuedBlock);
        writer.block[writer.used++] = static_cast<uint8_t>(word >> shift);
    }
}

// Reads the next block's length byte, data and trailing copy.
RecordStatus read_block(RecordReader &reader, bool record_start) {
    int length_byte = std::fgetc(reader.file);
    if (length_byte == EOF) return RecordStatus::kTruncated;
    if (length_byte == kFileEndByte) {
        return record_start ? RecordStatus::kEndOfFile : RecordStatus::kBadFormat;
    }
    if (length_byte > kContinuedBlock) return RecordStatus::kBadFormat;
    reader.last_block = length_byte != kContinuedBlock;
    reader.length = reader.last_block ? length_byte : kBlockBytes;
    reader.position = 0;
    size_t want = static_cast<size_t>(reader.length);
    if (std::fread(reader.block, 1, want, reader.file) != want) return RecordStatus::kTruncated;
    if (std::fgetc(reader.file) == EOF) return RecordStatus::kTruncated;
    return RecordStatus::kOk;
}

RecordStatus get_word(RecordReader &reader, uint32_t &word) {
    if (!reader.in_record) return RecordStatus::kShort;
    word = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        while (reader.position == reader.length) {
            if (reader.last_block) return RecordStatus::kShort;
            RecordStatus status = read_block(reader, false);
            if (status != RecordStatus::kOk) return status;
        }
        word |= static_cast<uint32_t>(reader.block[reader.position++]) << shift;
    }
    return RecordStatus::kOk;
}
}  // namespace

void framing_start_file(RecordWriter &writer, std::FILE *file) {
    writer.file = file;
    writer.used = 0;
    writer.failed = false;
    write_bytes(writer, &kFileStartByte, 1);
}

void record_put_int32(RecordWriter &writer, int32_t value) {
    put_word(writer, static_cast<uint32_t>(value));
}

void record_put_float(RecordWriter &writer, float value) {
    uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    put_word(writer, word);
}

void record_finish(RecordWriter &writer) {
    write_block(writer, static_cast<uint8_t>(writer.used));
}

void framing_finish_file(RecordWriter &writer) {
    write_bytes(writer, &kFileEndByte, 1);
    if (!writer.failed && std::fflush(writer.file) != 0) writer.failed = true;
}

RecordStatus framing_open(RecordReader &reader, std::FILE *file) {
    reader = RecordReader{};
    reader.file = file;
    int first = std::fgetc(file);
    if (first == EOF) return RecordStatus::kTruncated;
    return first == kFileStartByte ? RecordStatus::kOk : RecordStatus::kBadFormat;
}

RecordStatus record_begin(RecordReader &reader) {
    while (reader.in_record && !reader.last_block) {
        RecordStatus status = read_block(reader, false);
        if (status != RecordStatus::kOk) return status;
    }
    reader.in_record = false;
    RecordStatus status = read_block(reader, true);
    if (status == RecordStatus::kOk) reader.in_record = true;
    return status;
}

RecordStatus record_end(RecordReader &reader) {
    if (!reader.in_record) return RecordStatus::kOk;
    for (;;) {
        if (reader.position < reader.length) return RecordStatus::kLong;
        if (reader.last_block) return RecordStatus::kOk;
        RecordStatus status = read_block(reader, false);
        if (status != RecordStatus::kOk) return status;
    }
}

RecordStatus record_get_int32(RecordReader &reader, int32_t &value) {
    uint32_t word;
    RecordStatus status = get_word(reader, word);
    if (status == RecordStatus::kOk) value = static_cast<int32_t>(word);
    return status;
}

RecordStatus record_get_float(RecordReader &reader, float &value) {
    uint32_t word;
    RecordStatus status = get_word(reader, word);
    if (status == RecordStatus::kOk) std::memcpy(&value, &word, sizeof value);
    return status;
}

const char *record_status_text(RecordStatus status) {
    switch (status) {
        case RecordStatus::kOk:
            return "no error";
        case RecordStatus::kEndOfFile:
            return "the file ends before all records were read";
        case RecordStatus::kTruncated:
            return "the file is cut short inside a record";
        case RecordStatus::kBadFormat:
            return "a byte outside the record framing";
        case RecordStatus::kShort:
            return "a record holds fewer values than expected";
        case RecordStatus::kLong:
            return "a record holds more values than the run header counts";
    }
    return "unknown";
}
