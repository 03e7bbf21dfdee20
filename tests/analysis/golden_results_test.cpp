// golden_results_test.cpp: every bundled example gives the result file it was first released with
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/result_framing.h"
#include "tests/analysis/analysis_support.h"

namespace {
// Values per result point in a pass record.
constexpr int32_t kPointValues = 9;
// Allowed distance from the golden value, in float ulps of the quantity's largest magnitude in
// its pass: the rounding of the vector and library functions may move the last bits.
constexpr float kUlpsOfLargest = 4.0f;

struct GoldenCase {
    const char *name;
    // True when the file must stay byte for byte the same (the worked example).
    bool byte_identical;
};

// The pass records of a result file: per pass, kPointValues floats per point.
std::vector<std::vector<float>> pass_records(const std::string &path) {
    std::vector<std::vector<float>> passes;
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return passes;
    RecordReader reader;
    int32_t last_pass = -1, count = 0;
    float value = 0.0f;
    if (framing_open(reader, file) == RecordStatus::kOk &&
        record_begin(reader) == RecordStatus::kOk &&
        record_get_int32(reader, last_pass) == RecordStatus::kOk &&
        record_get_int32(reader, count) == RecordStatus::kOk &&
        record_begin(reader) == RecordStatus::kOk) {
        for (int32_t pass = 0; pass <= last_pass; ++pass) {
            if (record_begin(reader) != RecordStatus::kOk) break;
            std::vector<float> values;
            for (int32_t k = 0; k < kPointValues * count; ++k) {
                if (record_get_float(reader, value) != RecordStatus::kOk) break;
                values.push_back(value);
            }
            passes.push_back(values);
        }
    }
    std::fclose(file);
    return passes;
}

// Each quantity of each pass within kUlpsOfLargest of the golden file's.
void expect_close_passes(const std::vector<std::vector<float>> &actual,
                         const std::vector<std::vector<float>> &golden) {
    ASSERT_EQ(actual.size(), golden.size());
    for (size_t pass = 0; pass < golden.size(); ++pass) {
        ASSERT_EQ(actual[pass].size(), golden[pass].size()) << "pass " << pass;
        for (int32_t q = 0; q < kPointValues; ++q) {
            float largest = 0.0f;
            for (size_t k = q; k < golden[pass].size(); k += kPointValues) {
                largest = std::fmax(largest, std::fabs(golden[pass][k]));
            }
            const float ulp = std::nextafter(largest, INFINITY) - largest;
            for (size_t k = q; k < golden[pass].size(); k += kPointValues) {
                EXPECT_LE(std::fabs(actual[pass][k] - golden[pass][k]), kUlpsOfLargest * ulp)
                    << "pass " << pass << ", point " << k / kPointValues + 1 << ", value " << q + 1;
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
    expect_close_passes(pass_records(path("result.res")), pass_records(golden));
}

const GoldenCase kGoldenCases[] = {
    {"01-circular-opening", true},
    {"02-horseshoe-tunnel-at-depth", false},
    {"03-inclined-elliptical-cavern", false},
    {"04-twin-tunnels-with-support", false},
    {"05-shaft-quarter-model", false},
    {"06-inclined-stope-half-turn", false},
};

INSTANTIATE_TEST_SUITE_P(Bundled, GoldenResults, testing::ValuesIn(kGoldenCases),
                         [](const testing::TestParamInfo<GoldenCase> &info) {
                             std::string name = info.param.name;
                             for (char &ch : name) {
                                 if (ch == '-') ch = '_';
                             }
                             return "Example_" + name;
                         });
}  // namespace
