// golden_results_test.cpp: every bundled example gives the result file it was first released with
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "common/result_framing.h"
#include "common/result_records.h"
#include "tests/analysis/analysis_support.h"

namespace {
// Allowed distance from the golden value, in float ulps of the quantity's largest magnitude in
// its pass: the rounding of the vector and library functions may move the last bits.
constexpr float kUlpsOfLargest = 4.0f;

// The example whose result file must stay byte for byte the same: the worked example.
constexpr const char *kWorkedExampleName = "01-circular-opening";

struct GoldenCase {
    // Path of the model under the examples folder (and of its golden file under the golden
    // folder), without the extension.
    std::string name;
    bool byte_identical;
};

// Names the case in test listings, instead of its raw bytes.
void PrintTo(const GoldenCase &c, std::ostream *os) {
    *os << c.name;
}

// The quantities of a point record and their names in a failure.
struct NamedQuantity {
    float PointValues::*value;
    const char *name;
};
const NamedQuantity kQuantities[] = {
    {&PointValues::point_x, "point_x"},       {&PointValues::point_y, "point_y"},
    {&PointValues::stress_1, "stress_1"},     {&PointValues::stress_3, "stress_3"},
    {&PointValues::stress_dir, "stress_dir"}, {&PointValues::disp_x, "disp_x"},
    {&PointValues::disp_y, "disp_y"},         {&PointValues::strength_ratio, "strength_ratio"},
    {&PointValues::fail_angle, "fail_angle"},
};

// The point records of a result file, pass by pass.
std::vector<std::vector<PointValues>> point_records(const std::string &path) {
    std::vector<std::vector<PointValues>> passes;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return passes;
    RecordReader reader;
    RunHeader header{};
    if (framing_open(reader, file) == RecordStatus::kOk &&
        record_begin(reader) == RecordStatus::kOk &&
        get_run_header(reader, header) == RecordStatus::kOk &&
        record_begin(reader) == RecordStatus::kOk) {
        for (int32_t pass = 0; pass <= header.last_pass; ++pass) {
            if (record_begin(reader) != RecordStatus::kOk) break;
            std::vector<PointValues> points(header.element_count);
            for (PointValues &point : points) {
                if (get_point(reader, point) != RecordStatus::kOk) break;
            }
            passes.push_back(points);
        }
    }
    std::fclose(file);
    return passes;
}

// Each quantity of each pass within kUlpsOfLargest of the golden file's.
void expect_close_passes(const std::vector<std::vector<PointValues>> &actual,
                         const std::vector<std::vector<PointValues>> &golden) {
    ASSERT_EQ(actual.size(), golden.size());
    for (size_t pass = 0; pass < golden.size(); ++pass) {
        ASSERT_EQ(actual[pass].size(), golden[pass].size()) << "pass " << pass;
        for (const NamedQuantity &q : kQuantities) {
            float largest = 0.0f;
            for (const PointValues &point : golden[pass]) {
                largest = std::fmax(largest, std::fabs(point.*q.value));
            }
            const float ulp = std::nextafter(largest, INFINITY) - largest;
            for (size_t i = 0; i < golden[pass].size(); ++i) {
                EXPECT_LE(std::fabs(actual[pass][i].*q.value - golden[pass][i].*q.value),
                          kUlpsOfLargest * ulp)
                    << "pass " << pass << ", point " << i + 1 << ", " << q.name;
            }
        }
    }
}

class GoldenResults : public AnalysisTest, public testing::WithParamInterface<GoldenCase> {};

TEST_P(GoldenResults, ExampleGivesItsGoldenFile) {
    const GoldenCase &c = GetParam();
    std::filesystem::copy_file(std::string(EXAMPLES_DIR) + "/" + c.name + ".dat",
                               path("model.dat"));
    const RokaRun run = run_roka(dir_, "model.dat result.res");
    ASSERT_EQ(run.exit_status, 0) << run.console;
    const std::string golden = std::string(GOLDEN_DIR) + "/" + c.name + ".res";
    if (c.byte_identical) {
        EXPECT_EQ(file_bytes(path("result.res")), file_bytes(golden));
    }
    expect_close_passes(point_records(path("result.res")), point_records(golden));
}

// One case per golden file; each names its model.
std::vector<GoldenCase> golden_cases() {
    std::vector<GoldenCase> cases;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(GOLDEN_DIR)) {
        if (entry.path().extension() != ".res") continue;
        std::filesystem::path name = entry.path().lexically_relative(GOLDEN_DIR);
        name.replace_extension();
        cases.push_back({name.string(), name.string() == kWorkedExampleName});
    }
    std::sort(cases.begin(), cases.end(),
              [](const GoldenCase &a, const GoldenCase &b) { return a.name < b.name; });
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Bundled, GoldenResults, testing::ValuesIn(golden_cases()),
                         [](const testing::TestParamInfo<GoldenCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name) {
                                 if (ch == '-' || ch == '/' || ch == '.') ch = '_';
                             }
                             return "Example_" + name;
                         });
}  // namespace
