// result_file_test.cpp: a run stopped during the passes keeps the records written so far
#include "analysis/result_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "analysis/read_model.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "common/result_framing.h"
#include "tests/analysis/analysis_support.h"

namespace {
class ResultFile : public AnalysisTest {};

TEST_F(ResultFile, StopAfterPassZeroLeavesItsRecordsWithoutEndByte) {
    std::string program = "roka";
    std::string model = write_text_file(path("model.dat"), kWorkedExample);
    std::string result = path("result.res");
    char *argv[] = {program.data(), model.data(), result.data()};
    file_names_from_command_line(3, argv);
    testing::internal::CaptureStdout();
    read_model();
    testing::internal::GetCapturedStdout();
    // As the engine does when a later pass meets a fault.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            open_result_file();
            write_results();
            stop_on_error(kErrorNumerical, "a fault in pass 1");
        },
        testing::ExitedWithCode(1), "a fault in pass 1");

    std::FILE *file = std::fopen(result.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    RecordReader reader;
    ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
    int32_t last_pass = 0, element_count = 0;
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    EXPECT_EQ(record_get_int32(reader, last_pass), RecordStatus::kOk);
    EXPECT_EQ(record_get_int32(reader, element_count), RecordStatus::kOk);
    EXPECT_EQ(last_pass, 4);
    EXPECT_EQ(element_count, 24);
    for (int32_t values : {3 * 24, 9 * 24}) {  // record B, then record C of pass 0
        ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
        float value = 0.0f;
        for (int32_t k = 0; k < values; ++k)
            ASSERT_EQ(record_get_float(reader, value), RecordStatus::kOk);
        EXPECT_EQ(record_get_float(reader, value), RecordStatus::kShort);
    }
    // The physical end of the file where the next record or the end byte would be.
    EXPECT_EQ(record_begin(reader), RecordStatus::kTruncated);
    std::fclose(file);
}
}  // namespace
