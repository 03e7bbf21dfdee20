// display_fixture.h: the common fixture of the display tests: fresh blocks, memory screen,
// a scratch directory for result files and screenshots
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/display/reference_picture.h"
#include "tests/support/files.h"
#include "tests/support/result_files.h"

class DisplayTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file in the scratch directory.
    std::string scratch(const std::string &name) const { return directory_ + "/" + name; }
    // Selects graphics device `code` (1: 320 x 200 in four colours, 3: 640 x 400).
    static void use_device(int32_t code);
    // Starts the file-name dialogue as zorplot's command line would, with these words.
    void command_line(const std::vector<std::string> &words);
    // Runs the whole display program on the model with the keys queued, and returns what it
    // wrote on the console. Keys left over when the program ends are ESC.
    std::string run_zorplot(const ResultModel &model, const std::vector<int16_t> &keys);
    // The lit pixels of the n-th screenshot (1, 2, ...) of the run; fails when it is missing.
    std::vector<uint8_t> screenshot(int n);
    // Checks a screen against the reference picture; on a difference the screen is kept as a
    // PNG in the test's working directory.
    void expect_screen(const Picture &expected, int shot, const std::string &what);
    // The current screen, lit pixels as 1.
    static std::vector<uint8_t> current_screen();

    std::string directory_;
    std::string start_directory_;
    std::vector<std::string> words_;
    std::vector<char *> argv_;

  private:
    std::optional<TempFolder> folder_;
};

// Reads a 640 x 400 PNG; lit pixels (any colour but black) become 1.
bool read_png_screen(const std::string &path, std::vector<uint8_t> &screen);
// Screenshot file name of the n-th print of the screen.
std::string screenshot_name(int n);
