// screen_fixture.cpp: the fixture of the graphics tests, on the screen in memory
#include "tests/graphics/screen_fixture.h"

#include <unistd.h>

#include "graphics/platform/screen_modes.h"

// The device state is global, so it is reset here to keep one test's window and limits out of the
// next.
void ScreenTest::SetUp() {
    device = DeviceState{};
    platform_use_memory_screen();
}

// Saves the screen of a failed test as a picture for comparison; a test that passes leaves no
// file.
void ScreenTest::TearDown() {
    if (!HasFailure()) return;
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name() + "_actual.png";
    for (char &c : name)
        if (c == '/') c = '_';
    char here[4096];
    std::string path = (getcwd(here, sizeof here) != nullptr ? std::string(here) + "/" : "") + name;
    if (screen_write_png(path.c_str())) std::printf("actual screen written to %s\n", path.c_str());
}

// Hides what fginit() prints. GoogleTest allows one capture of stdout at a time, so this must not
// be called inside another.
void start_device(int32_t code) {
    ::testing::internal::CaptureStdout();
    fginit(code);
    ::testing::internal::GetCapturedStdout();
}

// Any colour other than 0 counts as lit. The order is by row, then column, as in sorted().
std::vector<std::pair<int32_t, int32_t>> lit_pixels() {
    std::vector<std::pair<int32_t, int32_t>> lit;
    for (int32_t y = 0; y < screen.height; ++y)
        for (int32_t x = 0; x < screen.width; ++x)
            if (screen_pixel(x, y) != 0) lit.emplace_back(x, y);
    return lit;
}

std::string pixel_text(const std::vector<std::pair<int32_t, int32_t>> &pixels) {
    std::string text;
    for (const auto &p : pixels)
        text += "(" + std::to_string(p.first) + "," + std::to_string(p.second) + ") ";
    return text;
}
