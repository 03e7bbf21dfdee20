// console_test.cpp: console line wrapping, integer fields and the error report
#include "common/console.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/error_report.h"

namespace {
std::string printed(void (*write)()) {
    testing::internal::CaptureStdout();
    write();
    return testing::internal::GetCapturedStdout();
}
}  // namespace

TEST(Console, IntegerTakesThirteenColumnsRightAligned) {
    EXPECT_EQ(printed([] { console_line_int("Processing pass", 0); }),
              "Processing pass            0\n");
    EXPECT_EQ(printed([] { console_line_int("Processing pass", 12); }),
              "Processing pass           12\n");
}

TEST(Console, MessageLongerThanALineContinuesOnTheNext) {
    std::string eighty(79, 'A');
    eighty += 'B';
    testing::internal::CaptureStdout();
    console_message(eighty.c_str(), 80);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(79, 'A') + "\nB\n");
}

TEST(Console, ExactlyOneLineAndEmptyMessage) {
    std::string full(79, 'x');
    testing::internal::CaptureStdout();
    console_message(full.c_str(), 79);
    console_message("", 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), full + "\n\n");
}

// The child's standard output goes to a file, read back after it has ended.
std::string report_of(void (*stop)()) {
    // One file per test, so that tests run side by side do not share it.
    const std::string file = std::string("error_report_") +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + ".out";
    const char *path = file.c_str();
    EXPECT_EXIT(
        {
            if (std::freopen(path, "w", stdout) == nullptr) std::abort();
            stop();
        },
        testing::ExitedWithCode(kErrorExitStatus), "");
    std::FILE *out = std::fopen(path, "r");
    char text[256] = {};
    size_t got = out != nullptr ? std::fread(text, 1, sizeof text - 1, out) : 0;
    if (out != nullptr) std::fclose(out);
    std::remove(path);
    return std::string(text, got);
}

TEST(ErrorReport, FileErrorNamesClassFileDetailAndCode) {
    EXPECT_EQ(report_of([] {
                  stop_on_file_error(kErrorDataFormat, "Data format", "m.dat", "record 1, item 2");
              }),
              "? Error: Data format error in file m.dat\n  record 1, item 2\n  Error Code   20\n");
    EXPECT_EQ(report_of([] {
                  stop_on_file_error(kErrorFileNotFound, "File not found", "none.dat", nullptr);
              }),
              "? Error: File not found error in file none.dat\n  Error Code   10\n");
}

TEST(ErrorReport, PlainMessage) {
    EXPECT_EQ(report_of([] { stop_on_error(kErrorNumerical, "zero distance"); }),
              "? Error: zero distance\n  Error Code   40\n");
}

namespace {
std::jmp_buf back_from_stop;
// What the steps after the report saw, in order.
std::string steps_seen;
}  // namespace

// A harness that runs a program in-process gets control back after the whole report, with
// the cleanup done; the process goes on.
TEST(ErrorReport, ReplacedExitComesBackAfterReportAndCleanup) {
    steps_seen.clear();
    set_error_cleanup([] { steps_seen += "cleanup;"; });
    set_error_exit([] {
        steps_seen += "exit;";
        std::longjmp(back_from_stop, 1);
    });
    testing::internal::CaptureStdout();
    if (setjmp(back_from_stop) == 0) stop_on_error(kErrorModel, "no elements");
    const std::string console = testing::internal::GetCapturedStdout();
    set_error_exit(nullptr);
    set_error_cleanup(nullptr);
    EXPECT_EQ(console, "? Error: no elements\n  Error Code   22\n");
    EXPECT_EQ(steps_seen, "cleanup;exit;");
    // Without the replacement the stop ends the process again.
    EXPECT_EQ(report_of([] { stop_on_error(kErrorModel, "no elements"); }), console);
}
