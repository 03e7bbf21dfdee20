// export_support.h: scratch files, result files and program runs for the rokaexport tests
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "rokaexport/result_set.h"
#include "tests/support/files.h"

// A fresh temporary folder per test, the working directory while the test runs.
class ExportTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TempFolder> folder_;
    std::string start_directory_;
};

// What a program run left: exit status, standard output and standard error.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs a shell command in the current directory, with its output collected.
RunResult run_command(const std::string &command);

// Writes the result set as roka does: header, element record, one point record per pass. The
// records follow the vectors, so a header with other counts makes a damaged file.
void write_result_set(const std::string &path, const ResultSet &results);
// A result set of `elements` elements on a circle of radius 2 with `last_pass` + 1 passes,
// every value distinct; strength ratios 0.0 throughout unless `assessed`.
ResultSet sample_results(int32_t elements, int32_t last_pass, bool assessed);

// A CSV text as rows of named fields.
std::vector<std::map<std::string, std::string>> csv_rows(const std::string &text);
