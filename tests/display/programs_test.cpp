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

// zorplot on a result file with the keys on standard input, standard output in `console` and
// standard error in `errors` (also in `console` when empty); headless unless `environment`
// (an env command) says otherwise.
int zorplot(const std::string &result, const std::string &keys, const std::string &console,
            const std::string &errors = "",
            const std::string &environment = "SDL_VIDEODRIVER=dummy") {
    return run("printf '" + keys + "' | " + environment + " " ZORPLOT_PATH " " + result + " > " +
               console + (errors.empty() ? " 2>&1" : " 2>" + errors));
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

// The README's headless one-liner where no display can be reached: standard error holds the
// screenshot's name and nothing from the window library.
TEST_F(Programs, WithoutADisplayStandardErrorHoldsOnlyTheScreenshotLine) {
    write_result_file(scratch("r.res"), circle_model(12, 2, 5.0f));
    const char *const kNoWindowSystem =
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER";
    struct Case {
        const char *name;
        std::string environment;
    };
    const Case cases[] = {
        {"no window system named", kNoWindowSystem},
        {"an X display that does not answer", std::string(kNoWindowSystem) + " DISPLAY=:9999"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(scratch(screenshot_name(1)));
        EXPECT_EQ(zorplot("r.res", "*\\033", "out.txt", "err.txt", c.environment), 0);
        EXPECT_EQ(text_of("err.txt"), "Screen saved as " + screenshot_name(1) + "\n");
        EXPECT_NE(text_of("out.txt").find("ZOR exit"), std::string::npos);
    }
}

// Under a file size limit a screenshot that does not fit is not saved, with the reason, and
// zorplot goes on to its next key instead of being ended by SIGXFSZ.
TEST_F(Programs, ScreenshotBeyondTheFileSizeLimitIsNotSaved) {
    write_result_file(scratch("r.res"), circle_model(12, 2, 5.0f));
    EXPECT_EQ(zorplot("r.res", "*\\033", "out.txt", "err.txt",
                      "SDL_VIDEODRIVER=dummy " + file_size_limit_prefix(1024)),
              0);
    EXPECT_EQ(text_of("err.txt"), "Cannot save the screen: File too large\n");
    EXPECT_NE(text_of("out.txt").find("ZOR exit"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(scratch(screenshot_name(1))));
}

// Far more keys than the key queue holds, all waiting at once: none is lost, so the "*" near
// the end still saves the screen.
TEST_F(Programs, HeadlessBurstOfKeysLosesNone) {
    write_result_file(scratch("r.res"), circle_model(12, 2, 5.0f));
    std::string burst;
    for (int i = 0; i < 150; ++i) burst += 'x';
    for (int i = 0; i < 48; ++i) burst += "\\033[A";  // arrow up: an extended key, two codes
    burst += "*\\033";
    ASSERT_EQ(zorplot("r.res", burst, "out.txt"), 0) << text_of("out.txt");
    EXPECT_TRUE(std::filesystem::exists(scratch(screenshot_name(1)))) << text_of("out.txt");
    EXPECT_FALSE(std::filesystem::exists(scratch(screenshot_name(2))));
}
