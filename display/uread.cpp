// uread.cpp: the result file loader
#include "display/uread.h"

#include <cstring>

#include "common/console.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "common/result_reader.h"
#include "graphics/lumex.h"

namespace {
// Unit number of the result file in the file-name dialogue.
constexpr int32_t kResultUnit = 1;

// The file being read.
struct LoaderFile {
    // Name given by the user, for error reports.
    char name[kNameBufferSize + 1];
    // Reader of the open file.
    ResultReader reader;
    // One record's elements or points, before they go to the caller's arrays.
    ElementValues elements[kMaxElements];
    PointValues points[kMaxElements];
};

LoaderFile input;

// Closes the file at an error stop, so that a loader run in-process keeps no file open.
void close_after_error() {
    result_close(input.reader);
}

// Refuses data that does not fit the arrays, through the closing screen of the library.
[[noreturn]] void stop_too_much_data() {
    set_error_cleanup(nullptr);
    result_close(input.reader);
    char message[40];
    std::memcpy(message, "ERROR : Too much data for post processor", sizeof message);
    fgend(message);
    console_line("Stop - Program terminated.");
    exit_after_error();
}

// Ends the program on any refusal of the reader, each with its error class.
void stop_unless_ok(ResultStatus status) {
    const char *text = input.reader.text;
    switch (status) {
        case ResultStatus::kOk:
            return;
        case ResultStatus::kNotFound:
            stop_on_file_error(kErrorFileNotFound, "File not found", input.name, text);
        case ResultStatus::kOpenFailed:
            stop_on_file_error(kErrorOpen, "Open", input.name, text);
        case ResultStatus::kReadFailed:
            stop_on_file_error(kErrorRead, "Read", input.name, text);
        case ResultStatus::kEndOfFile:
            stop_on_file_error(kErrorRead, "End of file", input.name, text);
        case ResultStatus::kBadFraming:
            stop_on_file_error(kErrorRecordFormat, "Record format", input.name, text);
        case ResultStatus::kShortRecord:
            stop_on_file_error(kErrorShortRecord, "Short record", input.name, text);
        case ResultStatus::kBadCount:
            stop_on_file_error(kErrorRecordFormat, "Data format", input.name, text);
        case ResultStatus::kTooMuchData:
            stop_too_much_data();
        case ResultStatus::kNotFinite:  // never: this loader takes the values as stored
            stop_on_file_error(kErrorRecordFormat, "Data format", input.name, text);
    }
}
}  // namespace

void UREAD(float *elem_len, float *norm_y, float *norm_x, float *point_x, float *point_y,
           float *disp_x, float *disp_y, float *stress_1, float *stress_3, float *stress_dir,
           float *strength_ratio, float *fail_angle, int32_t &last_pass, int32_t &element_count,
           int32_t &nrec, int32_t &npt) {
    console_line("ZOR input ");
    console_line("");
    next_file_name(kResultUnit, input.name);
    set_error_cleanup(close_after_error);
    stop_unless_ok(result_open(input.reader, input.name, kMaxPoints));
    last_pass = input.reader.header.last_pass;
    element_count = input.reader.header.element_count;
    nrec = last_pass + 1;
    npt = nrec * element_count;

    stop_unless_ok(result_read_elements(input.reader, input.elements));
    for (int32_t i = 0; i < element_count; ++i) {
        elem_len[i] = input.elements[i].elem_len;
        norm_y[i] = input.elements[i].norm_y;
        norm_x[i] = input.elements[i].norm_x;
    }

    for (int32_t j = 0; j < nrec; ++j) {
        stop_unless_ok(result_read_pass(input.reader, input.points));
        for (int32_t i = 0; i < element_count; ++i) {
            const PointValues &p = input.points[i];
            const int32_t at = j * element_count + i;
            point_x[at] = p.point_x;
            point_y[at] = p.point_y;
            stress_1[at] = p.stress_1;
            stress_3[at] = p.stress_3;
            stress_dir[at] = p.stress_dir;
            disp_x[at] = p.disp_x;
            disp_y[at] = p.disp_y;
            strength_ratio[at] = p.strength_ratio;
            fail_angle[at] = p.fail_angle;
        }
    }
    set_error_cleanup(nullptr);
    result_close(input.reader);
}
