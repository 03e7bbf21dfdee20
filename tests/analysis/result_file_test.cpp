// result_file_test.cpp: the result file holds every pass as the engine left it, and takes the
// place of an earlier one only when complete
#include "analysis/result_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <set>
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
// A model of one element and a single pass: a complete result file of 64 bytes.
const char *const kOneElement =
    "'ONE ELEMENT' 1 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n"
    "1 0. 0. 2. 0. 0. 0. 0.\n0 /\n";
// What an earlier run left in the result file.
const std::string kEarlierResult = "an earlier result";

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

// A result file named by one of the process's own descriptors is written through it as the
// shell opened it: a log appended to keeps what it held, and the whole result follows.
TEST_F(ResultFile, OwnDescriptorIsAppendedToAsOpened) {
    write_text_file(path("model.dat"), kWorkedExample);
    ASSERT_EQ(run_roka(dir_, "model.dat plain.res").exit_status, 0);
    std::vector<uint8_t> expected = {'k', 'e', 'e', 'p', '\n'};
    const std::vector<uint8_t> result = file_bytes(path("plain.res"));
    expected.insert(expected.end(), result.begin(), result.end());
    for (const char *name : {"/dev/fd/3", "/proc/self/fd/3"}) {
        write_text_file(path("log"), "keep\n");
        const RokaRun run = run_roka(dir_, std::string("model.dat ") + name + " 3>>log");
        EXPECT_EQ(run.exit_status, 0) << run.console;
        EXPECT_EQ(file_bytes(path("log")), expected) << name;
    }
}

// Under a file size limit the write fails with its reason, exit status 1, instead of SIGXFSZ
// ending roka: the earlier result stays as it was and nothing is left beside it.
TEST_F(ResultFile, FileSizeLimitIsAWriteError) {
    write_text_file(path("model.dat"), kWorkedExample);
    write_text_file(path("result.res"), kEarlierResult);
    const RokaRun run = run_roka(dir_, "model.dat result.res", "", file_size_limit_prefix(1024));
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.console.find("? Error: Write error in file result.res\n"), std::string::npos)
        << run.console;
    EXPECT_NE(run.console.find(": File too large\n"), std::string::npos) << run.console;
    EXPECT_EQ(file_text(path("result.res")), kEarlierResult);
    std::filesystem::remove(path("replies.txt"));
    std::filesystem::remove(path("console.txt"));
    EXPECT_EQ(folder_files(), (std::set<std::string>{"model.dat", "result.res"}));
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
