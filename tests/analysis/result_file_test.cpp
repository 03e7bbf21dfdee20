// result_file_test.cpp: the result file holds every pass's values as the engine left them
#include "analysis/result_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "analysis/run_analysis.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "common/result_reader.h"
#include "tests/analysis/analysis_support.h"

namespace {
class ResultFile : public AnalysisTest {
  protected:
    // Names the worked example's model and `result` on the command line and reads the model.
    void read_worked_example(const std::string &result) {
        std::string program = "roka";
        std::string model_path = write_text_file(path("model.dat"), kWorkedExample);
        std::string result_path = result;
        char *argv[] = {program.data(), model_path.data(), result_path.data()};
        file_names_from_command_line(3, argv);
        testing::internal::CaptureStdout();
        read_model();
        testing::internal::GetCapturedStdout();
    }
};

// The nine values of every point of the pass just computed, from the engine's arrays.
std::vector<std::vector<float>> engine_points() {
    std::vector<std::vector<float>> points;
    for (int32_t i = 0; i < control.element_count; ++i) {
        points.push_back({model.point_x[i], model.point_y[i], model.stress_1[i], model.stress_3[i],
                          model.stress_dir[i], model.disp_x[i], model.disp_y[i],
                          model.strength_ratio[i], model.fail_angle[i]});
    }
    return points;
}

std::vector<float> values_of(const PointValues &p) {
    return {p.point_x, p.point_y, p.stress_1,       p.stress_3,  p.stress_dir,
            p.disp_x,  p.disp_y,  p.strength_ratio, p.fail_angle};
}

TEST_F(ResultFile, EveryPassReadsBackAsTheEngineLeftIt) {
    const std::string result = path("result.res");
    read_worked_example(result);
    std::vector<std::vector<std::vector<float>>> passes;
    std::vector<ElementValues> elements;
    for (int32_t i = 0; i < control.element_count; ++i) {
        elements.push_back({model.elem_len[i], model.norm_y[i], model.norm_x[i]});
    }
    open_result_file();
    for (;;) {
        compute_pass();
        write_results();
        passes.push_back(engine_points());
        if (control.pass_no == control.last_pass) break;
        advance_points();
    }
    close_result_file();

    ResultReader reader;
    ASSERT_EQ(result_open(reader, result.c_str(), kNoPointLimit), ResultStatus::kOk) << reader.text;
    EXPECT_EQ(reader.header.last_pass, 4);
    ASSERT_EQ(reader.header.element_count, 24);
    ElementValues read_elements[kMaxElements];
    ASSERT_EQ(result_read_elements(reader, read_elements), ResultStatus::kOk) << reader.text;
    for (int32_t i = 0; i < 24; ++i) {
        EXPECT_EQ(read_elements[i].elem_len, elements[i].elem_len) << "element " << i;
        EXPECT_EQ(read_elements[i].norm_y, elements[i].norm_y) << "element " << i;
        EXPECT_EQ(read_elements[i].norm_x, elements[i].norm_x) << "element " << i;
    }
    const char *const fields[] = {"point_x", "point_y", "stress_1",       "stress_3",  "stress_dir",
                                  "disp_x",  "disp_y",  "strength_ratio", "fail_angle"};
    for (size_t pass = 0; pass < passes.size(); ++pass) {
        PointValues points[kMaxElements];
        ASSERT_EQ(result_read_pass(reader, points), ResultStatus::kOk) << reader.text;
        for (int32_t i = 0; i < 24; ++i) {
            const std::vector<float> read = values_of(points[i]);
            for (size_t f = 0; f < read.size(); ++f) {
                EXPECT_EQ(read[f], passes[pass][i][f])
                    << fields[f] << " of point " << i << " in pass " << pass;
            }
        }
    }
    result_close(reader);
}

TEST_F(ResultFile, StopAfterPassZeroLeavesItsRecordsWithoutEndByte) {
    const std::string result = path("result.res");
    read_worked_example(result);
    // As the engine does when a later pass meets a fault.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            open_result_file();
            write_results();
            stop_on_error(kErrorNumerical, "a fault in pass 1");
        },
        testing::ExitedWithCode(1), "a fault in pass 1");

    ResultReader reader;
    ASSERT_EQ(result_open(reader, result.c_str(), kNoPointLimit), ResultStatus::kOk);
    EXPECT_EQ(reader.header.last_pass, 4);
    EXPECT_EQ(reader.header.element_count, 24);
    ElementValues elements[kMaxElements];
    PointValues points[kMaxElements];
    EXPECT_EQ(result_read_elements(reader, elements), ResultStatus::kOk) << reader.text;
    EXPECT_EQ(result_read_pass(reader, points), ResultStatus::kOk) << reader.text;
    // The physical end of the file where the next record or the end byte would be.
    EXPECT_EQ(result_read_pass(reader, points), ResultStatus::kEndOfFile);
    EXPECT_STREQ(reader.text, "point record 2 of 5: the file is cut short inside a record");
    result_close(reader);
}
}  // namespace
