// analysis_support.cpp: block resets, temporary files and whole runs of roka for the tests
#include "tests/analysis/analysis_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "common/error_report.h"
#include "common/file_names.h"

const char *const kWorkedExample =
    "'CIRCULAR OPENING IN A UNIFORM FIELD'\n"
    "1 2 0 0 20 4   1.0 20000. 0.25 100. 10. 1.\n"
    "10. 20.\n"
    "12  0. 0.   0. 180.  5. 1. 0.\n"
    "12  0. 0. 180. 360.  5. 1. 0.\n"
    "1 24 0.5 0.5\n"
    "0 0 0. 0.\n";

namespace {
// An error report ends the whole test program; say so where a captured console hides it.
void note_error_report() {
    std::fputs("An error report ended the test program (see the test's console).\n", stderr);
}

std::string quoted(const std::string &text) {
    return "'" + text + "'";
}
}  // namespace

RokaRun run_roka(const std::string &dir, const std::string &arguments, const std::string &replies,
                 const std::string &before) {
    const std::string replies_path = dir + "/replies.txt";
    write_text_file(replies_path, replies);
    return run_roka_reading(dir, arguments, replies_path, 0, before);
}

RokaRun run_roka_reading(const std::string &dir, const std::string &arguments,
                         const std::string &input, int guard, const std::string &before) {
    const std::string console_path = dir + "/console.txt";
    const std::string limit = guard > 0 ? "timeout " + std::to_string(guard) + " " : "";
    const std::string command = "cd " + quoted(dir) + " && " + before + limit + quoted(ROKA_PATH) +
                                " " + arguments + " < " + quoted(input) + " > " +
                                quoted(console_path) + " 2>&1";
    const int status = std::system(command.c_str());
    RokaRun run;
    run.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.console = file_text(console_path);
    return run;
}

void AnalysisTest::reset_blocks() {
    reset_control_block();
    reset_model_arrays();
    reset_model_file_values();
    file_names_reset();
    set_error_cleanup(note_error_report);
}

void AnalysisTest::SetUp() {
    reset_blocks();
    folder_.emplace("analysis_");
    dir_ = folder_->path();
}

void AnalysisTest::TearDown() {
    file_names_reset();
    folder_.reset();
}

std::string AnalysisTest::read_model_text(const std::string &model_text) {
    return read_model_file(write_text_file(path("model.dat"), model_text));
}

std::string AnalysisTest::read_model_file(const std::string &model_path) {
    std::string program = "roka";
    std::string model = model_path;
    char *argv[] = {program.data(), model.data()};
    file_names_from_command_line(2, argv);
    testing::internal::CaptureStdout();
    read_model();
    return testing::internal::GetCapturedStdout();
}
