// examples_test.cpp: every bundled example model (the verification models included) runs, and
// keeps its result points off the elements and their images (the engine's kernels are singular
// there)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "analysis/run_analysis.h"
#include "common/result_reader.h"
#include "tests/analysis/analysis_support.h"

namespace {
// The bundled example files, by their paths inside the examples folder.
std::vector<std::string> example_files() {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".dat") {
            files.push_back(std::filesystem::relative(entry.path(), EXAMPLES_DIR).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class Examples : public AnalysisTest, public testing::WithParamInterface<std::string> {
  protected:
    // The example copied into the test's folder: programs take at most 79 characters of
    // command line, so they get short relative names wherever the checkout lives.
    void SetUp() override {
        AnalysisTest::SetUp();
        std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + GetParam(), path("model.dat"));
    }
};

TEST_P(Examples, RunsToTheEndWithEveryPassRecorded) {
    const RokaRun run = run_roka(dir_, "model.dat result.res");
    ASSERT_EQ(run.exit_status, 0) << run.console;
    const std::vector<std::string> lines = lines_of(run.console);
    EXPECT_EQ(lines.back(), "Processing phase complete");

    ResultReader reader;
    ASSERT_EQ(result_open(reader, path("result.res").c_str(), kNoPointLimit), ResultStatus::kOk)
        << reader.text;
    const RunHeader header = reader.header;
    EXPECT_GE(header.element_count, 1);
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string &line) { return line.rfind("Processing pass", 0) == 0; }),
              header.last_pass + 1);
    ElementValues elements[kMaxElements];
    ASSERT_EQ(result_read_elements(reader, elements), ResultStatus::kOk) << reader.text;
    for (int32_t pass = 0; pass <= header.last_pass; ++pass) {
        SCOPED_TRACE(pass);
        PointValues points[kMaxElements];
        ASSERT_EQ(result_read_pass(reader, points), ResultStatus::kOk) << reader.text;
        for (int32_t i = 0; i < header.element_count; ++i) {
            const PointValues &p = points[i];
            for (float value : {p.point_x, p.point_y, p.stress_1, p.stress_3, p.stress_dir,
                                p.disp_x, p.disp_y, p.strength_ratio, p.fail_angle}) {
                EXPECT_TRUE(std::isfinite(value)) << "point " << i;
            }
        }
    }
    EXPECT_EQ(record_begin(reader.records), RecordStatus::kEndOfFile) << "the end byte follows";
    result_close(reader);
}

// Distance from (px, py) to the segment from (ax, ay) to (bx, by).
double distance_to_segment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    double t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy);
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}

// The copies of the boundary that the model's symmetry codes ask for, as (x sign, y sign): the
// code 1 mirrors across its axis; y code -1 with x code 1 is the half-turn about the origin.
std::vector<std::pair<int, int>> boundary_copies(int32_t x_code, int32_t y_code) {
    std::vector<std::pair<int, int>> copies = {{1, 1}};
    if (y_code == -1) {
        if (x_code == 1) copies.push_back({-1, -1});
        return copies;
    }
    if (y_code == 1) copies.push_back({-1, 1});
    if (x_code == 1) copies.push_back({1, -1});
    if (x_code == 1 && y_code == 1) copies.push_back({-1, -1});
    return copies;
}

TEST_P(Examples, ResultPointsStayClearOfElementsAndImages) {
    read_model_file(path("model.dat"));
    const int32_t n = control.element_count;
    const auto copies = boundary_copies(model_file.x_axis_symmetry, model_file.y_axis_symmetry);
    for (;;) {
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                for (const auto &[xs, ys] : copies) {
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
