// result_reader.cpp: reads a whole result file pass by pass, refusing what does not fit
#include "common/result_reader.h"

#include <cerrno>
#include <cstring>

namespace {
ResultStatus refuse(ResultReader &reader, ResultStatus status, const char *text) {
    std::snprintf(reader.text, sizeof reader.text, "%s", text);
    return status;
}

// A failure of the framing inside the record named `where`.
ResultStatus refuse_record(ResultReader &reader, RecordStatus status, const char *where) {
    std::snprintf(reader.text, sizeof reader.text, "%s: %s", where, record_status_text(status));
    switch (status) {
        case RecordStatus::kBadFormat:
            return ResultStatus::kBadFraming;
        case RecordStatus::kShort:
            return ResultStatus::kShortRecord;
        default:
            return ResultStatus::kEndOfFile;
    }
}

ResultStatus check_counts(ResultReader &reader, int64_t point_limit) {
    const RunHeader &header = reader.header;
    if (header.last_pass < 0 || header.element_count < 0) {
        std::snprintf(reader.text, sizeof reader.text,
                      "run header: negative count (last pass %d, element count %d)",
                      static_cast<int>(header.last_pass), static_cast<int>(header.element_count));
        return ResultStatus::kBadCount;
    }
    if (header.element_count > kMaxElements) {
        std::snprintf(reader.text, sizeof reader.text,
                      "run header: %d elements, more than the %d a model can have",
                      static_cast<int>(header.element_count), static_cast<int>(kMaxElements));
        return ResultStatus::kTooMuchData;
    }
    // Counted in 64 bits: a last pass near the 32-bit limit must not wrap into a small count.
    const int64_t points = (static_cast<int64_t>(header.last_pass) + 1) * header.element_count;
    if (points > point_limit) {
        std::snprintf(reader.text, sizeof reader.text, "run header: %lld points, more than %lld",
                      static_cast<long long>(points), static_cast<long long>(point_limit));
        return ResultStatus::kTooMuchData;
    }
    if (header.last_pass == INT32_MAX) {
        return refuse(reader, ResultStatus::kBadCount, "run header: the pass count does not fit");
    }
    return ResultStatus::kOk;
}

// Opens the file, checks its start byte and reads and checks the run header.
ResultStatus open_and_read_header(ResultReader &reader, const char *path, int64_t point_limit) {
    reader.file = std::fopen(path, "rb");
    if (reader.file == nullptr) {
        if (errno == ENOENT) {
            return refuse(reader, ResultStatus::kNotFound, "there is no result file of this name");
        }
        return refuse(reader, ResultStatus::kOpenFailed, std::strerror(errno));
    }
    RecordStatus status = framing_open(reader.records, reader.file);
    // A name that opens but cannot be read (a directory, for one) is no empty file.
    if (std::ferror(reader.file)) {
        return refuse(reader, ResultStatus::kReadFailed, std::strerror(errno));
    }
    if (status == RecordStatus::kTruncated) {
        return refuse(reader, ResultStatus::kEndOfFile, "the file is empty");
    }
    if (status != RecordStatus::kOk) {
        return refuse(reader, ResultStatus::kBadFraming,
                      "the first byte does not start a result file");
    }
    status = record_begin(reader.records);
    if (status == RecordStatus::kOk) status = get_run_header(reader.records, reader.header);
    if (status != RecordStatus::kOk) return refuse_record(reader, status, "run header");
    return check_counts(reader, point_limit);
}
}  // namespace

ResultStatus result_open(ResultReader &reader, const char *path, int64_t point_limit) {
    reader = ResultReader{};
    reader.opened = open_and_read_header(reader, path, point_limit);
    return reader.opened;
}

ResultStatus result_read_elements(ResultReader &reader, ElementValues *elements) {
    if (reader.opened != ResultStatus::kOk) return reader.opened;
    const char *where = "element record";
    RecordStatus status = record_begin(reader.records);
    for (int32_t i = 0; status == RecordStatus::kOk && i < reader.header.element_count; ++i) {
        status = get_element(reader.records, elements[i]);
    }
    return status == RecordStatus::kOk ? ResultStatus::kOk : refuse_record(reader, status, where);
}

ResultStatus result_read_pass(ResultReader &reader, PointValues *points) {
    if (reader.opened != ResultStatus::kOk) return reader.opened;
    char where[48];
    std::snprintf(where, sizeof where, "point record %d of %lld",
                  static_cast<int>(reader.passes_read + 1),
                  static_cast<long long>(reader.header.last_pass) + 1);
    RecordStatus status = record_begin(reader.records);
    for (int32_t i = 0; status == RecordStatus::kOk && i < reader.header.element_count; ++i) {
        status = get_point(reader.records, points[i]);
    }
    if (status != RecordStatus::kOk) return refuse_record(reader, status, where);
    ++reader.passes_read;
    return ResultStatus::kOk;
}

void result_close(ResultReader &reader) {
    if (reader.file != nullptr) std::fclose(reader.file);
    reader.file = nullptr;
}
