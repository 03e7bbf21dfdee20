// analysis_support.h: block resets, temporary files and whole runs of roka for the tests
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"

// What a run of the roka program left: its exit status and everything it wrote.
struct RokaRun {
    int exit_status;
    std::string console;
};

// Runs the built roka in `dir` with `arguments` on its command line and `replies` on its
// standard input, after the shell command text `before` (a limit).
RokaRun run_roka(const std::string &dir, const std::string &arguments,
                 const std::string &replies = "", const std::string &before = "");
// The same with standard input read from the file or device `input`; `guard` is a time limit
// in seconds after which the run is ended, so that a fault cannot hang the tests.
RokaRun run_roka_reading(const std::string &dir, const std::string &arguments,
                         const std::string &input, int guard, const std::string &before = "");

// Resets every block of the analysis and the file-name dialogue; gives each test its own
// directory.
class AnalysisTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Zero-fills the blocks and restarts the dialogue, as at program start.
    static void reset_blocks();
    // Path of `name` in the test's directory.
    std::string path(const std::string &name) const { return dir_ + "/" + name; }
    // Reads `model_text` through read_model in this process; returns the console output.
    std::string read_model_text(const std::string &model_text);
    // Reads the model file at `model_path` through read_model; returns the console output.
    std::string read_model_file(const std::string &model_path);

    std::string dir_;

  private:
    std::optional<TempFolder> folder_;
};

// Names a parameterised test after the `name` field of its case.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case> &info) const {
        return info.param.name;
    }
};

// The worked example of the model file description.
extern const char *const kWorkedExample;
