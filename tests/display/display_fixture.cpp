// display_fixture.cpp: the common fixture of the display tests
#include "tests/display/display_fixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/file_names.h"
#include "display/result_data.h"
#include "display/zormain.h"
#include "graphics/lumex.h"
#include "graphics/platform/platform.h"
#include "tests/support/png_reader.h"

// Gives each display test cleared global blocks, a screen held in memory and a fresh temporary
// folder as current directory, and runs the display program there. A run writes the model as a
// result file, names it on the command line, queues the keys and captures the console. The
// screenshots it leaves in the folder are read back and compared with reference pictures. Screens
// are passed around row by row, kScreenWidth * kScreenHeight values of 0 or 1.
void DisplayTest::SetUp() {
    results = ResultData{};
    display_state = DisplayState{};
    device = DeviceState{};
    file_names_reset();
    platform_use_memory_screen();
    char here[4096];
    start_directory_ = getcwd(here, sizeof here) != nullptr ? here : ".";
    folder_.emplace("zorplot-test-");
    directory_ = folder_->path();
    ASSERT_EQ(chdir(directory_.c_str()), 0);
}

void DisplayTest::TearDown() {
    file_names_reset();
    // The scratch folder is the current directory up to here, so the process leaves it before the
    // folder is removed.
    EXPECT_EQ(chdir(start_directory_.c_str()), 0);
    folder_.reset();
}

void DisplayTest::use_device(int32_t code) {
    SETDEV(code);
}

void DisplayTest::command_line(const std::vector<std::string> &words) {
    file_names_reset();
    words_ = words;
    words_.insert(words_.begin(), "zorplot");
    // argv_ points into the strings of words_, so both are members and words_ must not change once
    // the pointers are taken. Clearing drops the pointers of an earlier call.
    argv_.clear();
    for (std::string &word : words_) argv_.push_back(word.data());
    file_names_from_command_line(static_cast<int>(argv_.size()), argv_.data());
}

std::string DisplayTest::run_zorplot(const ResultModel &model, const std::vector<int16_t> &keys) {
    write_result_file(scratch("run.res"), model);
    command_line({scratch("run.res")});
    // The keys have to be queued beforehand, because zormain runs to its end within one call.
    for (int16_t key : keys) platform_queue_key(key);
    testing::internal::CaptureStdout();
    zormain();
    return testing::internal::GetCapturedStdout();
}

std::string screenshot_name(int n) {
    char name[32];
    // The number is padded to three digits: 1 gives zorplot-001.png.
    std::snprintf(name, sizeof name, "zorplot-%03d.png", n);
    return name;
}

std::vector<uint8_t> DisplayTest::screenshot(int n) {
    std::vector<uint8_t> screen;
    EXPECT_TRUE(read_png_screen(scratch(screenshot_name(n)), screen))
        << "no screenshot " << screenshot_name(n);
    // A missing screenshot has already been recorded as a failure. The blank screen of full size
    // lets the caller go on and compare without reading past the end.
    if (screen.empty()) screen.assign(kScreenWidth * kScreenHeight, 0);
    return screen;
}

void DisplayTest::expect_screen(const Picture &expected, int shot, const std::string &what) {
    std::string differences = compare(expected, screenshot(shot));
    if (differences.empty()) return;
    const testing::TestInfo *info = testing::UnitTest::GetInstance()->current_test_info();
    // The copy goes to the directory the test started in, since the scratch folder disappears in
    // TearDown. The test's name and the shot number keep the copies of different tests apart.
    std::string kept = start_directory_ + "/" + info->test_suite_name() + "." + info->name() + "-" +
                       std::to_string(shot) + ".png";
    // With an error code the copy does not throw, so a screenshot that cannot be copied does not
    // hide the report of the differences.
    std::error_code ignored;
    std::filesystem::copy_file(scratch(screenshot_name(shot)), kept,
                               std::filesystem::copy_options::overwrite_existing, ignored);
    ADD_FAILURE() << what << " differs from the reference:\n"
                  << differences << "actual screen kept as " << kept;
}

std::vector<uint8_t> DisplayTest::current_screen() {
    std::vector<uint8_t> screen(kScreenWidth * kScreenHeight, 0);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            screen[y * kScreenWidth + x] = screen_pixel(x, y) != 0 ? 1 : 0;
        }
    }
    return screen;
}

bool read_png_screen(const std::string &path, std::vector<uint8_t> &screen) {
    RgbImage image;
    // An unreadable picture or one of another size is refused with `screen` left as it was;
    // screenshot() relies on this when it tests for an empty vector.
    if (!read_png(path, image) || image.width != kScreenWidth || image.height != kScreenHeight) {
        return false;
    }
    screen.assign(image.pixels.size(), 0);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = image.pixels[i] != 0 ? 1 : 0;
    return true;
}
