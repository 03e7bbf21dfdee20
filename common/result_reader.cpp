// result_reader.cpp: reads a whole result file pass by pass, refusing what does not fit
#include "common/result_reader.h"

#include <cerrno>
#include <cmath>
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
        case RecordStatus::kLong:
            return ResultStatus::kBadCount;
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

// Where the reads stand, for a report: the element record until the first point record.
void last_record_name(const ResultReader &reader, char *where, size_t size) {
    if (reader.passes_read == 0) {
        std::snprintf(where, size, "element record");
    } else {
        std::snprintf(where, size, "point record %d of %lld", static_cast<int>(reader.passes_read),
                      static_cast<long long>(reader.header.last_pass) + 1);
    }
}

// A stored field by its name in the record layout, for the report of a value that is not finite.
template <typename Entry>
struct NamedField {
    const char *name;
    float Entry::*field;
};

constexpr NamedField<ElementValues> kElementFields[] = {
    {"elem_len", &ElementValues::elem_len},
    {"norm_y", &ElementValues::norm_y},
    {"norm_x", &ElementValues::norm_x},
};

constexpr NamedField<PointValues> kPointFields[] = {
    {"point_x", &PointValues::point_x},       {"point_y", &PointValues::point_y},
    {"stress_1", &PointValues::stress_1},     {"stress_3", &PointValues::stress_3},
    {"stress_dir", &PointValues::stress_dir}, {"disp_x", &PointValues::disp_x},
    {"disp_y", &PointValues::disp_y},         {"strength_ratio", &PointValues::strength_ratio},
    {"fail_angle", &PointValues::fail_angle},
};

// Refuses the first NaN or infinite value among the record's `entries`, naming its place.
template <typename Entry, size_t FieldCount>
ResultStatus check_finite(ResultReader &reader, const char *entry_name, const Entry *entries,
                          const NamedField<Entry> (&fields)[FieldCount]) {
    for (int32_t i = 0; i < reader.header.element_count; ++i) {
        for (const NamedField<Entry> &f : fields) {
            const float value = entries[i].*f.field;
            if (std::isfinite(value)) continue;
            char where[64];
            last_record_name(reader, where, sizeof where);
            std::snprintf(reader.text, sizeof reader.text, "%s, %s %d: %s is %s", where, entry_name,
                          static_cast<int>(i + 1), f.name, std::isnan(value) ? "NaN" : "infinite");
            return ResultStatus::kNotFinite;
        }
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

ResultStatus result_check_record_end(ResultReader &reader) {
    RecordStatus status = record_end(reader.records);
    if (status == RecordStatus::kOk) return ResultStatus::kOk;
    char where[64];
    last_record_name(reader, where, sizeof where);
    return refuse_record(reader, status, where);
}

ResultStatus result_read_end(ResultReader &reader) {
    switch (record_begin(reader.records)) {
        case RecordStatus::kEndOfFile:
            if (std::fgetc(reader.file) == EOF) return ResultStatus::kOk;
            return refuse(reader, ResultStatus::kBadFraming, "bytes follow the end byte");
        case RecordStatus::kTruncated:
            return refuse(reader, ResultStatus::kEndOfFile,
                          "the file ends without the end byte after the last point record");
        case RecordStatus::kOk:
            return refuse(reader, ResultStatus::kBadCount,
                          "a record follows the last point record that the run header counts");
        case RecordStatus::kBadFormat:
        case RecordStatus::kShort:
        case RecordStatus::kLong:
            break;
    }
    return refuse(reader, ResultStatus::kBadFraming,
                  "after the last point record: a byte outside the record framing");
}

ResultStatus result_check_elements_finite(ResultReader &reader, const ElementValues *elements) {
    return check_finite(reader, "element", elements, kElementFields);
}

ResultStatus result_check_points_finite(ResultReader &reader, const PointValues *points) {
    return check_finite(reader, "point", points, kPointFields);
}
