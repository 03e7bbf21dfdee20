// result_file_test.cpp: the result file takes the place of the old one only when complete
#include "analysis/result_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "analysis/read_model.h"
#include "common/error_report.h"
#include "common/file_names.h"
#include "tests/analysis/analysis_support.h"

namespace {
// A model of one element and a single pass: a complete result file of 64 bytes.
const char *const kOneElement =
    "'ONE ELEMENT' 1 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n"
    "1 0. 0. 2. 0. 0. 0. 0.\n0 /\n";
// What an earlier run left in the result file.
const std::string kEarlierResult = "an earlier result";

class ResultFile : public AnalysisTest {
  protected:
    // Reads the worked example with `result` named for the result file on the command line.
    void read_worked_example(const std::string &result) {
        std::string program = "roka";
        std::string model = write_text_file(path("model.dat"), kWorkedExample);
        std::string result_name = result;
        char *argv[] = {program.data(), model.data(), result_name.data()};
        file_names_from_command_line(3, argv);
        testing::internal::CaptureStdout();
        read_model();
        testing::internal::GetCapturedStdout();
    }
    // Names of the files in the test's folder.
    std::set<std::string> folder_files() const {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(dir_))
            names.insert(entry.path().filename().string());
        return names;
    }
    std::string text_of(const std::string &name) const {
        const std::vector<uint8_t> bytes = file_bytes(path(name));
        return std::string(bytes.begin(), bytes.end());
    }
};

// A run that stops part way, by an error or a signal, leaves the earlier result as it was
// (or none when there was none) and no other file.
TEST_F(ResultFile, RunEndedPartWayLeavesTheEarlierResult) {
    for (const bool earlier : {true, false}) {
        for (const int signal_number : {0, SIGINT, SIGTERM, SIGHUP}) {
            SCOPED_TRACE(testing::Message()
                         << "earlier " << earlier << ", signal " << signal_number);
            std::filesystem::remove(path("result.res"));
            if (earlier) write_text_file(path("result.res"), kEarlierResult);
            read_worked_example(path("result.res"));
            auto stop_after_pass_zero = [signal_number] {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                // As for a run from a terminal, whatever the test runner ignores.
                if (signal_number != 0) std::signal(signal_number, SIG_DFL);
                open_result_file();
                write_results();
                if (signal_number != 0) raise(signal_number);
                // As the engine does when a later pass meets a fault.
                stop_on_error(kErrorNumerical, "a fault in pass 1");
            };
            if (signal_number == 0) {
                EXPECT_EXIT(stop_after_pass_zero(), testing::ExitedWithCode(1),
                            "a fault in pass 1");
            } else {
                EXPECT_EXIT(stop_after_pass_zero(), testing::KilledBySignal(signal_number), "");
            }
            std::set<std::string> expected = {"model.dat"};
            if (earlier) expected.insert("result.res");
            EXPECT_EQ(folder_files(), expected);
            if (earlier) {
                EXPECT_EQ(text_of("result.res"), kEarlierResult);
            }
            reset_blocks();
        }
    }
}

// A complete run replaces the file and keeps its permissions; a link keeps pointing where
// it did, also when its target does not exist yet.
TEST_F(ResultFile, CompleteRunReplacesTheFileOrTheLinksTarget) {
    write_text_file(path("model.dat"), kOneElement);
    std::filesystem::create_directory(path("store"));
    write_text_file(path("store/kept.res"), kEarlierResult);
    chmod(path("store/kept.res").c_str(), 0640);
    std::filesystem::create_symlink("store/kept.res", path("link.res"));
    std::filesystem::create_symlink("store/new.res", path("dangling.res"));
    struct Case {
        const char *name, *target;
    };
    for (const Case &c :
         {Case{"store/kept.res", "store/kept.res"}, Case{"link.res", "store/kept.res"},
          Case{"dangling.res", "store/new.res"}}) {
        SCOPED_TRACE(c.name);
        write_text_file(path("store/kept.res"), kEarlierResult);
        const RokaRun run = run_roka(dir_, std::string("model.dat ") + c.name);
        EXPECT_EQ(run.exit_status, 0) << run.console;
        EXPECT_EQ(file_bytes(path(c.target)).size(), 64u);
    }
    EXPECT_EQ(std::filesystem::read_symlink(path("link.res")), "store/kept.res");
    EXPECT_EQ(std::filesystem::read_symlink(path("dangling.res")), "store/new.res");
    struct stat info;
    ASSERT_EQ(stat(path("store/kept.res").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::filesystem::remove(path("replies.txt"));
    std::filesystem::remove(path("console.txt"));
    EXPECT_EQ(folder_files(),
              (std::set<std::string>{"model.dat", "store", "link.res", "dangling.res"}));
}

// A result file the user may not write is refused, and stays as it was. Run as an
// unprivileged user, since the superuser may write any file.
TEST_F(ResultFile, ReadOnlyResultFileIsRefused) {
    write_text_file(path("result.res"), kEarlierResult);
    chmod(path("result.res").c_str(), 0444);
    chmod(dir_.c_str(), 0777);
    read_worked_example(path("result.res"));
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) std::abort();
            open_result_file();
        },
        testing::ExitedWithCode(1), "Open error in file .*result.res\n  Permission denied");
    EXPECT_EQ(text_of("result.res"), kEarlierResult);
    EXPECT_EQ(folder_files(), (std::set<std::string>{"model.dat", "result.res"}));
}
}  // namespace
