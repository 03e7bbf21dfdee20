// scene_test.cpp: the scene program run headless, keys piped in, its saved screen read back
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/files.h"
#include "tests/support/png_reader.h"

namespace {
struct SceneRun {
    int status = -1;
    std::string out, err;
};

class SceneTest : public ::testing::Test {
  protected:
    // Runs the scene with SDL's `driver` ("dummy" or "offscreen": no real display, so the
    // headless backend) and `keys` (printf format) on stdin.
    SceneRun run(const std::string &keys, const std::string &args,
                 const std::string &driver = "dummy") {
        std::string command = "cd " + dir_ + " && printf '" + keys +
                              "' | SDL_VIDEODRIVER=" + driver + " timeout 60 " GRAPHICS_SCENE " " +
                              args + " >out.txt 2>err.txt";
        SceneRun result;
        int raw = std::system(command.c_str());
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = file_text(dir_ + "/out.txt");
        result.err = file_text(dir_ + "/err.txt");
        return result;
    }
    TempFolder folder_{"scene_test_"};
    const std::string dir_ = folder_.path();
};
}  // namespace

TEST_F(SceneTest, StarSavesTheScreenAndEscEnds) {
    SceneRun run = this->run("*\\033", "3");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Screen saved as zorplot-001.png\n");
    EXPECT_NE(run.out.find("Scene drawn\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("ZOR exit"), std::string::npos) << run.out;
    RgbImage image;
    ASSERT_TRUE(read_png(dir_ + "/zorplot-001.png", image));
    ASSERT_EQ(image.width, 640);
    ASSERT_EQ(image.height, 400);
    const uint32_t white = 0xFFFFFF, black = 0;
    // The outer frame, the inner grid's frame (16..623 x 48..351: 4 x 3 cells of 151 x 101,
    // centred) and the full block of the character rows at the bottom.
    struct {
        int32_t x, y;
        uint32_t rgb;
    } pixels[] = {
        {0, 0, white},
        {639, 399, white},
        {320, 0, white},
        {2, 2, black},
        {17, 100, white},
        {621, 200, white},
        {20, 149, white},
        {30, 60, black},
        {0 * 8 + 1, 23 * 16 + 8, black},
        {(0xDB - 192 + 1) * 8 + 3, 23 * 16 + 8, white},
    };
    for (const auto &p : pixels) EXPECT_EQ(image.at(p.x, p.y), p.rgb) << p.x << "," << p.y;
}

TEST_F(SceneTest, EndOfInputEndsTheRun) {
    SceneRun run = this->run("", "1", "offscreen");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    EXPECT_NE(run.out.find("ZOR exit"), std::string::npos) << run.out;
}

TEST_F(SceneTest, ArrowKeysAndOtherLettersAreNotCommands) {
    SceneRun run = this->run("ab\\033[A*\\033", "2");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "Screen saved as zorplot-001.png\n");
    RgbImage image;
    ASSERT_TRUE(read_png(dir_ + "/zorplot-001.png", image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 200);
}
