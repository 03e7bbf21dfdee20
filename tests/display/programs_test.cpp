// programs_test.cpp: the real programs end to end: roka's result shown by zorplot headless
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/display/display_fixture.h"

namespace {
using Programs = DisplayTest;

// Runs a shell command (in the scratch directory, the working directory of the tests).
int run(const std::string &command) {
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string text_of(const std::string &path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// zorplot on a result file, headless, with the keys on standard input.
int zorplot(const std::string &result, const std::string &keys, const std::string &console) {
    return run("printf '" + keys + "' | SDL_VIDEODRIVER=dummy " ZORPLOT_PATH " " + result + " > " +
               console + " 2>&1");
}
}  // namespace

TEST_F(Programs, RokaResultShownInFourQuartersHeadless) {
    // Relative names in the scratch directory: the command line holds at most 79 characters.
    std::filesystem::copy_file(EXAMPLE_MODEL, scratch("model.dat"));
    ASSERT_EQ(run(ROKA_PATH " model.dat circle.res > roka.out"), 0) << text_of("roka.out");
    ResultModel model;
    ASSERT_TRUE(read_result_file(scratch("circle.res"), model));
    ASSERT_EQ(zorplot("circle.res", "*\\033", "console.out"), 0) << text_of(scratch("console.out"));
    std::string console = text_of(scratch("console.out"));
    EXPECT_EQ(console.rfind("ZOR input \n\n", 0), 0u) << console;
    EXPECT_NE(console.find("Lumex Version 1.3 - 5/3/87\n"), std::string::npos) << console;
    EXPECT_NE(console.find("ZOR exit"), std::string::npos) << console;
    expect_screen(four_frames(model, 0), 1, "roka's circular opening");
}

TEST_F(Programs, RefusalsEndWithoutGraphicsAndNonZeroStatus) {
    write_custom_file(scratch("big.res"), 12, 50, 1, 1, 9);
    EXPECT_NE(zorplot("big.res", "\\033", "big.out"), 0);
    std::string big = text_of("big.out");
    EXPECT_NE(big.find("ERROR : Too much data for post processor\nStop - Program terminated.\n"),
              std::string::npos)
        << big;
    EXPECT_NE(zorplot("absent.res", "\\033", "absent.out"), 0);
    std::string absent = text_of("absent.out");
    EXPECT_NE(absent.find("? Error: File not found error in file absent.res"), std::string::npos)
        << absent;
    EXPECT_FALSE(std::filesystem::exists(scratch(screenshot_name(1))));
}
