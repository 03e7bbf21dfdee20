// result_file.cpp: the result file of the analysis, written pass by pass
#include "analysis/result_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "common/file_replacement.h"
#include "common/result_records.h"

namespace {
// The open result file.
struct ResultFile {
    // File written to; null when not open.
    std::FILE *file;
    // Its name, for messages.
    char name[kNameBufferSize + 1];
    // Block framing of the records.
    RecordWriter writer;
};

ResultFile result;
// The new file that takes the result file's place once it is complete.
FileReplacement replacement;

// Registered while the file is open: the unfinished file goes, the old result stays.
void abandon_after_error() {
    result.file = nullptr;
    file_replacement_abandon(&replacement);
}

// Each stage is flushed, so that a run cut short leaves every completed pass on disk.
void stop_if_write_failed(const char *stage) {
    if (!result.writer.failed && std::fflush(result.file) != 0) result.writer.failed = true;
    if (!result.writer.failed) return;
    char detail[96];
    std::snprintf(detail, sizeof detail, "%s: %s", stage, std::strerror(errno));
    stop_on_file_error(kErrorWrite, "Write", result.name, detail);
}

void write_header_records() {
    put_run_header(result.writer, {control.last_pass, control.element_count});
    for (int32_t i = 0; i < control.element_count; ++i) {
        put_element(result.writer, {model.elem_len[i], model.norm_y[i], model.norm_x[i]});
    }
    record_finish(result.writer);
}
}  // namespace

void open_result_file() {
    next_file_name(7, result.name);
    // Emptying the model file to write results into it would lose the model.
    if (same_file(model_file.model_file_name, result.name)) {
        stop_on_file_error(kErrorOpen, "Open", result.name,
                           "this is the model file itself; name another result file");
    }
    const char *fault = file_replacement_open(&replacement, result.name);
    if (fault != nullptr) stop_on_file_error(kErrorOpen, "Open", result.name, fault);
    result.file = replacement.file;
    set_error_cleanup(abandon_after_error);
    framing_start_file(result.writer, result.file);
    stop_if_write_failed("start byte");
}

void write_results() {
    if (control.pass_no == 0) write_header_records();
    for (int32_t i = 0; i < control.element_count; ++i) {
        PointValues point;
        point.point_x = model.point_x[i];
        point.point_y = model.point_y[i];
        point.stress_1 = model.stress_1[i];
        point.stress_3 = model.stress_3[i];
        point.stress_dir = model.stress_dir[i];
        point.disp_x = model.disp_x[i];
        point.disp_y = model.disp_y[i];
        point.strength_ratio = model.strength_ratio[i];
        point.fail_angle = model.fail_angle[i];
        put_point(result.writer, point);
    }
    record_finish(result.writer);
    char stage[48];
    std::snprintf(stage, sizeof stage, "records of pass %d", static_cast<int>(control.pass_no));
    stop_if_write_failed(stage);
}

void close_result_file() {
    framing_finish_file(result.writer);
    stop_if_write_failed("end byte");
    result.file = nullptr;
    const char *fault = file_replacement_commit(&replacement);
    if (fault != nullptr) stop_on_file_error(kErrorWrite, "Write", result.name, fault);
    set_error_cleanup(nullptr);
}
