// solve_budget_test.cpp: rokamap's solve within its memory budget, and the figures --verbose
// gives of it
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/map/map_support.h"

namespace {
// A circle of `count` elements (two half arcs) in the Kirsch model's rock and field.
std::string circle_model(int32_t count) {
    const std::string half = std::to_string(count / 2);
    return "'CIRCLE' 1 2 0 0 100 0 0.5 1000. 0.25 100. 10. 1.\n5. 10.\n" + half +
           " 0. 0. 0. 180. 1. 1. 0.\n" + half + " 0. 0. 180. 360. 1. 1. 0.\n0 0 0. 0.\n";
}

struct MeasuredRun {
    int exit_status;
    // The run's largest resident size, from the kernel's account of that one child.
    long peak_kib;
};

// rokamap run in `folder` with `arguments`, its standard error into err.txt there.
MeasuredRun measured_rokamap(const std::string &folder, const std::vector<std::string> &arguments) {
    std::vector<std::string> words = {ROKAMAP_PATH};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const pid_t child = fork();
    if (child == 0) {
        const int err = open((folder + "/err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int out = open("/dev/null", O_WRONLY);
        if (err < 0 || out < 0 || chdir(folder.c_str()) != 0) _exit(127);
        dup2(err, 2);
        dup2(out, 1);
        std::vector<char *> argv;
        for (std::string &word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return {-1, 0};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}
}  // namespace

TEST_F(MapTest, ASolveBeyondTheBudgetIsRefusedNearIt) {
    // 20,000 elements take some 300 MiB in the compressed matrix, some 30 MiB in the multipole
    // solve: within a budget below that the solve is refused, nothing is written, and the run
    // stays near the budget: within it of what the same program takes for a small model (some
    // 30 MiB; more under the sanitizers, whose shadow memory grows with it).
    write_model("small.dat", circle_model(40));
    const MeasuredRun small =
        measured_rokamap(folder_->path(), {"small.dat", "--grid", "2", "--formats", "csv"});
    ASSERT_EQ(small.exit_status, 0);
    write_model("circle.dat", circle_model(20000));
    struct Case {
        const char *solver, *budget;
        int64_t budget_kib;
    };
    for (const Case &c :
         {Case{"iterative", "0.1", 102 * 1024}, Case{"multipole", "0.005", 5 * 1024}}) {
        SCOPED_TRACE(c.solver);
        const MeasuredRun run =
            measured_rokamap(folder_->path(), {"circle.dat", "--solver", c.solver,
                                               "--memory-budget", c.budget, "--formats", "csv"});
        EXPECT_EQ(run.exit_status, 1);
        const std::string err = file_text(path("err.txt"));
        EXPECT_NE(err.find("solve of 20000 elements"), std::string::npos) << err;
        EXPECT_NE(err.find(std::string("beyond the memory budget of ") + c.budget + " GiB"),
                  std::string::npos)
            << err;
        EXPECT_FALSE(std::filesystem::exists(path("circle.map.csv")));
        EXPECT_FALSE(std::filesystem::exists(path("circle.boundary.csv")));
        // The model's own 20,000 elements and their checks take some 20 MiB more; under the
        // sanitizers what they freed stays held for a while.
        EXPECT_LT(run.peak_kib, small.peak_kib + c.budget_kib + 64 * 1024) << err;
    }
}

TEST_F(MapTest, VerboseReportsTheResidualAsSolvedAndWithTheExactKernels) {
    write_model("circle.dat", circle_model(2000));
    const MapRun run = run_rokamap("circle.dat --verbose --grid 20 --formats csv");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::regex report(
        "multipole solve.*relative residual [0-9.]+e-[0-9]+ as solved, [0-9.]+e-[0-9]+ of the "
        "largest load with the exact kernels on 2000 elements");
    EXPECT_TRUE(std::regex_search(run.err, report)) << run.err;
}
