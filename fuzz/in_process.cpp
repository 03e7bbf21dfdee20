// in_process.cpp: running a program of the package in-process for the fuzz targets
#include "fuzz/in_process.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/error_report.h"
#include "common/file_names.h"

namespace {
std::string scratch_folder;
// The working folder the fuzzer was started in, and keeps its corpus paths relative to.
int start_folder = -1;
std::FILE *no_replies = nullptr;
std::jmp_buf back_from_stop;

void remove_scratch_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(scratch_folder, ignored);
}

[[noreturn]] void jump_back() {
    std::longjmp(back_from_stop, 1);
}
}  // namespace

void in_process_start() {
    if (!scratch_folder.empty()) return;
    // The system's temporary folder: $TMPDIR when set, as the tests' folders take it.
    std::error_code no_folder;
    const std::filesystem::path base = std::filesystem::temp_directory_path(no_folder);
    if (no_folder) fuzz_failure("no temporary folder");
    std::string pattern = (base / "rock-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fuzz_failure("cannot make the scratch folder");
    scratch_folder = pattern;
    std::atexit(remove_scratch_folder);
    start_folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (start_folder < 0) fuzz_failure("cannot keep the working folder");
    if (std::freopen("/dev/null", "w", stdout) == nullptr) fuzz_failure("no /dev/null");
    no_replies = std::fopen("/dev/null", "r");
    if (no_replies == nullptr) fuzz_failure("no /dev/null");
}

void clear_scratch_folder() {
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(scratch_folder, ignored)) {
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

std::vector<std::string> scratch_files() {
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto &entry : std::filesystem::directory_iterator(scratch_folder, ignored)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string scratch_path(const char *name) {
    return scratch_folder + "/" + name;
}

void write_scratch_file(const char *name, const uint8_t *data, size_t size) {
    const std::string path = scratch_path(name);
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) fuzz_failure("cannot write a scratch file");
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) fuzz_failure("cannot write a scratch file");
}

void set_command_line(const char *text) {
    file_names_reset();
    file_names_set_input(no_replies);
    char program[] = "program";
    std::string words = text;
    char *argv[] = {program, words.data()};
    file_names_from_command_line(2, argv);
}

void enter_scratch_folder() {
    if (chdir(scratch_folder.c_str()) != 0) fuzz_failure("cannot enter the scratch folder");
}

void leave_scratch_folder() {
    if (fchdir(start_folder) != 0) fuzz_failure("cannot go back to the working folder");
}

bool run_until_error_stop(void (*body)()) {
    set_error_cleanup(nullptr);
    set_error_exit(jump_back);
    // The bodies keep their state in fixed static blocks, so no destructor is skipped.
    enter_scratch_folder();
    volatile bool returned = false;
    if (setjmp(back_from_stop) == 0) {
        body();
        returned = true;
    }
    leave_scratch_folder();
    set_error_exit(nullptr);
    set_error_cleanup(nullptr);
    return returned;
}

void fuzz_failure(const char *what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
