// screen_fixture.h: the fixture of the graphics tests, on the screen in memory
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/lumex.h"
#include "graphics/platform/platform.h"

class ScreenTest : public ::testing::Test {
  protected:
    void SetUp() override;
    // On a failure the actual screen is kept as <test name>_actual.png beside the log.
    void TearDown() override;
};

// fginit on `code`, with its console lines swallowed.
void start_device(int32_t code);
// Every pixel of the current mode's picture whose colour value is not 0, row by row.
std::vector<std::pair<int32_t, int32_t>> lit_pixels();
// A pixel list as text, for failure messages.
std::string pixel_text(const std::vector<std::pair<int32_t, int32_t>> &pixels);
