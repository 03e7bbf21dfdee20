// uread.cpp: the result file loader
#include "display/uread.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/console.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "common/result_framing.h"
#include "display/result_data.h"
#include "graphics/lumex.h"

namespace {
// Unit number of the result file in the file-name dialogue.
constexpr int32_t kResultUnit = 1;

// The file being read.
struct LoaderFile {
    // Name given by the user, for error reports.
    char name[kNameBufferSize + 1];
    // Open result file.
    std::FILE *file;
    // Reader of its record framing.
    RecordReader reader;
};

LoaderFile input;

[[noreturn]] void stop_on_record(RecordStatus status, const char *where) {
    char detail[160];
    std::snprintf(detail, sizeof detail, "%s: %s", where, record_status_text(status));
    switch (status) {
        case RecordStatus::kBadFormat:
            stop_on_file_error(kErrorRecordFormat, "Record format", input.name, detail);
        case RecordStatus::kShort:
            stop_on_file_error(kErrorShortRecord, "Short record", input.name, detail);
        default:
            stop_on_file_error(kErrorRead, "End of file", input.name, detail);
    }
}

void begin_record(const char *where) {
    RecordStatus status = record_begin(input.reader);
    if (status != RecordStatus::kOk) stop_on_record(status, where);
}

void get_float(float &value, const char *where) {
    RecordStatus status = record_get_float(input.reader, value);
    if (status != RecordStatus::kOk) stop_on_record(status, where);
}

void get_int32(int32_t &value, const char *where) {
    RecordStatus status = record_get_int32(input.reader, value);
    if (status != RecordStatus::kOk) stop_on_record(status, where);
}

// Error cleanup: a harness that runs the loader in-process must not keep the file open.
void close_after_error() {
    if (input.file != nullptr) std::fclose(input.file);
    input.file = nullptr;
}

void open_result_file() {
    next_file_name(kResultUnit, input.name);
    input.file = std::fopen(input.name, "rb");
    if (input.file == nullptr) {
        if (errno == ENOENT) {
            stop_on_file_error(kErrorFileNotFound, "File not found", input.name,
                               "there is no result file of this name");
        }
        stop_on_file_error(kErrorOpen, "Open", input.name, std::strerror(errno));
    }
    set_error_cleanup(close_after_error);
    RecordStatus status = framing_open(input.reader, input.file);
    // A name that opens but cannot be read (a directory, for one) is no empty file.
    if (std::ferror(input.file)) {
        stop_on_file_error(kErrorRead, "Read", input.name, std::strerror(errno));
    }
    if (status == RecordStatus::kTruncated) {
        stop_on_file_error(kErrorRead, "End of file", input.name, "the file is empty");
    }
    if (status != RecordStatus::kOk) {
        stop_on_file_error(kErrorRecordFormat, "Record format", input.name,
                           "the first byte does not start a result file");
    }
}

// Refuses data that does not fit the arrays, through the closing screen of the library.
[[noreturn]] void stop_too_much_data() {
    set_error_cleanup(nullptr);
    close_after_error();
    char message[40];
    std::memcpy(message, "ERROR : Too much data for post processor", sizeof message);
    fgend(message);
    console_line("Stop - Program terminated.");
    exit_after_error();
}

void check_counts(int32_t last_pass, int32_t element_count) {
    if (last_pass < 0 || element_count < 0) {
        char detail[120];
        std::snprintf(detail, sizeof detail,
                      "run header: negative count (last pass %d, element count %d)",
                      static_cast<int>(last_pass), static_cast<int>(element_count));
        stop_on_file_error(kErrorRecordFormat, "Data format", input.name, detail);
    }
    // Counted in 64 bits: a last pass near the 32-bit limit must not wrap into a small count.
    const int64_t points = (static_cast<int64_t>(last_pass) + 1) * element_count;
    if (points > kMaxPoints || element_count > kMaxElements) stop_too_much_data();
    if (last_pass == INT32_MAX) {
        stop_on_file_error(kErrorRecordFormat, "Data format", input.name,
                           "run header: the pass count does not fit");
    }
}
}  // namespace

void UREAD(float *elem_len, float *norm_y, float *norm_x, float *point_x, float *point_y,
           float *disp_x, float *disp_y, float *stress_1, float *stress_3, float *stress_dir,
           float *strength_ratio, float *fail_angle, int32_t &last_pass, int32_t &element_count,
           int32_t &nrec, int32_t &npt) {
    console_line("ZOR input ");
    console_line("");
    open_result_file();

    begin_record("run header");
    get_int32(last_pass, "run header");
    get_int32(element_count, "run header");
    check_counts(last_pass, element_count);
    nrec = last_pass + 1;
    npt = nrec * element_count;

    begin_record("element record");
    for (int32_t i = 0; i < element_count; ++i) {
        get_float(elem_len[i], "element record");
        get_float(norm_y[i], "element record");
        get_float(norm_x[i], "element record");
    }

    for (int32_t j = 0; j < nrec; ++j) {
        char where[48];
        std::snprintf(where, sizeof where, "point record %d of %d", static_cast<int>(j + 1),
                      static_cast<int>(nrec));
        begin_record(where);
        for (int32_t i = j * element_count; i < (j + 1) * element_count; ++i) {
            float *values[9] = {&point_x[i],  &point_y[i],        &stress_1[i],
                                &stress_3[i], &stress_dir[i],     &disp_x[i],
                                &disp_y[i],   &strength_ratio[i], &fail_angle[i]};
            for (float *value : values) get_float(*value, where);
        }
    }
    set_error_cleanup(nullptr);
    close_after_error();
}
