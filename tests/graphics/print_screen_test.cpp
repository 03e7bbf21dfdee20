// print_screen_test.cpp: the screen saved as numbered PNG files
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphics/platform/palette.h"
#include "graphics/platform/screen_modes.h"
#include "tests/graphics/screen_fixture.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"

namespace {
// Runs each test in a fresh directory of its own, and goes back afterwards.
class PrintScreenTest : public ScreenTest {
  protected:
    // prtscr() writes to the current directory, so moving into an empty folder makes the numbering
    // start at 001. The old directory has to be noted before the move.
    void SetUp() override {
        ScreenTest::SetUp();
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        home_ = here;
        ASSERT_EQ(chdir(folder_.path().c_str()), 0);
    }
    void TearDown() override {
        // Must come before the base class, which saves the picture of a failed test in the current
        // directory; it would otherwise end up in the temporary folder.
        ASSERT_EQ(chdir(home_.c_str()), 0);
        ScreenTest::TearDown();
    }
    // Saves the screen and returns what was written to stderr, so the tests can compare the whole
    // message.
    std::string print() {
        ::testing::internal::CaptureStderr();
        prtscr();
        return ::testing::internal::GetCapturedStderr();
    }
    std::string home_;
    // Built together with the fixture, so its path is ready when SetUp() runs.
    TempFolder folder_{"prtscr_test_"};
};

// Tests only for existence; the file need not be readable.
bool exists(const char *name) {
    return access(name, F_OK) == 0;
}
}  // namespace

TEST_F(PrintScreenTest, SavesTheScreenPixelForPixel) {
    start_device(1);
    const int16_t palette = 1, cyan_palette = 1;
    setpal(cyan_palette, palette);
    dline(0, 0, 319, 199, 1);
    dline(0, 199, 319, 0, 2);
    wstrng("Hi", 2, 10, 5, 3);
    EXPECT_EQ(print(), "Screen saved as zorplot-001.png\n");
    RgbImage image;
    ASSERT_TRUE(read_png("zorplot-001.png", image));
    ASSERT_EQ(image.width, 320);
    ASSERT_EQ(image.height, 200);
    // Mismatches are counted, so a wrong picture gives one failure instead of up to 64,000.
    int32_t mismatches = 0;
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 320; ++x)
            mismatches += image.at(x, y) != screen_rgb(screen.pixels[y][x]);
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(image.at(0, 0), 0x00AAAAu);      // cyan
    EXPECT_EQ(image.at(0, 199), 0xAA00AAu);    // magenta
    // Both diagonals are clear of this pixel: in column 100 they pass near rows 62 and 137.
    EXPECT_EQ(image.at(100, 100), 0x000000u);  // background
}

TEST_F(PrintScreenTest, NeverOverwritesAFile) {
    start_device(3);
    std::FILE *existing = std::fopen("zorplot-001.png", "w");
    ASSERT_NE(existing, nullptr);
    std::fputs("keep me", existing);
    std::fclose(existing);
    // Number 001 is taken, so the first free one is used; the second call finds 002 taken as well.
    EXPECT_EQ(print(), "Screen saved as zorplot-002.png\n");
    EXPECT_EQ(print(), "Screen saved as zorplot-003.png\n");
    struct stat info;
    ASSERT_EQ(stat("zorplot-001.png", &info), 0);
    // The seven bytes of "keep me" are still there.
    EXPECT_EQ(info.st_size, 7);
    RgbImage image;
    EXPECT_TRUE(read_png("zorplot-003.png", image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 400);
}

TEST_F(PrintScreenTest, FailureIsReportedAndTheProgramGoesOn) {
    start_device(3);
    // A directory that no longer exists cannot take a file, even for root.
    ASSERT_EQ(rmdir(folder_.path().c_str()), 0);
    EXPECT_EQ(print(), "Cannot save the screen: No such file or directory\n");
    // A failed save must leave the device usable, so a line of ten pixels is drawn afterwards.
    dline(0, 0, 9, 0, 1);
    EXPECT_EQ(lit_pixels().size(), 10u);
    EXPECT_FALSE(exists("zorplot-001.png"));
}

// No device is started here: fgend() writes its message on the text screen, and prtscr() must be
// able to save that too.
TEST_F(PrintScreenTest, TextScreenIsSavedToo) {
    char msg[40] = "ERROR : shown on the text screen";
    ::testing::internal::CaptureStdout();
    fgend(msg);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(print(), "Screen saved as zorplot-001.png\n");
    RgbImage image;
    ASSERT_TRUE(read_png("zorplot-001.png", image));
    ASSERT_EQ(image.width, 640);
    // The limit of 100 is loose on purpose of the count: it shows that text was drawn without
    // fixing the shape of the letters.
    int32_t grey = 0;
    for (uint32_t rgb : image.pixels) grey += rgb == 0xAAAAAAu;
    EXPECT_GT(grey, 100);  // the banner and the message in light grey
}

TEST_F(PrintScreenTest, AFullDeviceIsAFailure) {
    start_device(3);
    // On Linux /dev/full can be opened, but writing to it fails for lack of space, so the error
    // appears only when data is written out. The next path already fails on opening.
    EXPECT_FALSE(screen_write_png("/dev/full"));
    EXPECT_FALSE(screen_write_png("no-such-folder/screen.png"));
}
