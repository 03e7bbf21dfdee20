// examples_test.cpp: every bundled example model (the verification models included) runs, and
// keeps its result points off the elements and their images (the engine's kernels are singular
// there)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/run_analysis.h"
#include "common/result_framing.h"
#include "tests/analysis/analysis_support.h"

namespace {
std::vector<std::string> example_files() {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".dat") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Examples : public AnalysisTest, public testing::WithParamInterface<std::string> {};

TEST_P(Examples, RunsToTheEndWithEveryPassRecorded) {
    const RokaRun run = run_roka(dir_, GetParam() + " result.res");
    ASSERT_EQ(run.exit_status, 0) << run.console;
    const std::vector<std::string> lines = lines_of(run.console);
    EXPECT_EQ(lines.back(), "Processing phase complete");

    std::FILE *file = std::fopen(path("result.res").c_str(), "rb");
    ASSERT_NE(file, nullptr);
    RecordReader reader;
    int32_t last_pass = -1, count = -1;
    ASSERT_EQ(framing_open(reader, file), RecordStatus::kOk);
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
    ASSERT_EQ(record_get_int32(reader, last_pass), RecordStatus::kOk);
    ASSERT_EQ(record_get_int32(reader, count), RecordStatus::kOk);
    EXPECT_GE(count, 1);
    EXPECT_LE(count, kMaxElements);
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string &line) { return line.rfind("Processing pass", 0) == 0; }),
              last_pass + 1);
    float value = 0.0f;
    ASSERT_EQ(record_begin(reader), RecordStatus::kOk);  // element data
    for (int32_t pass = 0; pass <= last_pass; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_EQ(record_begin(reader), RecordStatus::kOk);
        for (int32_t k = 0; k < 9 * count; ++k) {
            ASSERT_EQ(record_get_float(reader, value), RecordStatus::kOk);
            EXPECT_TRUE(std::isfinite(value));
        }
    }
    EXPECT_EQ(record_begin(reader), RecordStatus::kEndOfFile);
    std::fclose(file);
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

TEST_P(Examples, ResultPointsStayClearOfElementsAndImages) {
    read_model_file(GetParam());
    const int32_t n = control.element_count;
    for (;;) {
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                // The same image loops as the engine: y sign 2 - m, x sign from l.
                for (int32_t m = 1; m <= control.y_sign_limit; m += 2) {
                    for (int32_t l = 1; l <= control.x_sign_limit; l += 2) {
                        const int32_t ys = 2 - m;
                        const int32_t xs =
                            (1 - control.point_symmetric) * (2 - l) + control.point_symmetric * ys;
                        const bool own = i == j && xs == 1 && ys == 1 && control.pass_no == 0;
                        if (own) continue;
                        const double d = distance_to_segment(
                            model.point_x[i], model.point_y[i], xs * model.start_x[j],
                            ys * model.start_y[j], xs * model.end_x[j], ys * model.end_y[j]);
                        EXPECT_GT(d, 0.05 * model.elem_len[j])
                            << "pass " << control.pass_no << ", point " << i + 1 << ", element "
                            << j + 1 << ", image (" << xs << ", " << ys << ")";
                    }
                }
            }
        }
        if (control.pass_no == control.last_pass) break;
        advance_points();
    }
}

INSTANTIATE_TEST_SUITE_P(Bundled, Examples, testing::ValuesIn(example_files()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) {
                                     return !std::isalnum(static_cast<unsigned char>(c));
                                 },
                                 '_');
                             return "Example_" + name;
                         });
}  // namespace
