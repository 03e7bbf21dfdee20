// error_report.cpp: the error report with which both programs stop on a failure
#include "common/error_report.h"

#include <cstdio>
#include <cstdlib>

#include "common/console.h"

namespace {
void (*error_cleanup)() = nullptr;

[[noreturn]] void finish_report(ErrorCode code) {
    char line[32];
    std::snprintf(line, sizeof line, "  Error Code%5d", static_cast<int>(code));
    console_line(line);
    if (error_cleanup != nullptr) error_cleanup();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(kErrorExitStatus);
}
}  // namespace

void set_error_cleanup(void (*cleanup)()) {
    error_cleanup = cleanup;
}

void stop_on_file_error(ErrorCode code, const char *error_class, const char *file_name,
                        const char *detail) {
    char line[512];
    std::snprintf(line, sizeof line, "? Error: %s error in file %s", error_class, file_name);
    console_line(line);
    if (detail != nullptr && detail[0] != '\0') {
        std::snprintf(line, sizeof line, "  %s", detail);
        console_line(line);
    }
    finish_report(code);
}

void stop_on_error(ErrorCode code, const char *message) {
    char line[512];
    std::snprintf(line, sizeof line, "? Error: %s", message);
    console_line(line);
    finish_report(code);
}
