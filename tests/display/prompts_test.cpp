// prompts_test.cpp: the prompt texts, their colours and box, and the key codes of keytst
#include "display/prompts.h"

#include <filesystem>

#include "graphics/lumex.h"
#include "graphics/platform/key_codes.h"
#include "graphics/platform/platform.h"
#include "tests/display/display_fixture.h"

namespace {
const int32_t kStrip[4] = {0, 366, 639, 399};

class Prompts : public DisplayTest {
  protected:
    // The base set-up runs first, then device 3 is chosen; its screen has to be 640 x 400 because
    // compare indexes it that way.
    void SetUp() override {
        DisplayTest::SetUp();
        int32_t code = 3;
        SETDEV(code);
    }
};
}  // namespace

TEST_F(Prompts, TextsFillRows23And24InsideTheStripBoxThenTheKeyIsRead) {
    struct Case {
        const char *name;
        void (*prompt)(const int32_t *, int32_t &, const int32_t &, const int32_t &);
        void (*expected)(Picture &);
        int16_t key;
        int32_t code;
    };
    const Case cases[] = {
        {"frame prompt", PRMPT1, frame_prompt, kCharReturn, kStoredReturn},
        {"final prompt: ESC and PrtSc change places", PRMPT2, final_prompt, kCharEscape,
         kStoredEscape},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        vclear();
        // The key is queued before the call because the prompt takes it before returning; kstep
        // starts at -5 so that the check depends on what the prompt stores.
        platform_queue_key(c.key);
        int32_t kstep = -5;
        c.prompt(kStrip, kstep, 24, 0);
        EXPECT_EQ(kstep, c.code);
        Picture expected;
        c.expected(expected);
        EXPECT_EQ(compare(expected, current_screen()), "");
    }
}

// On the four-colour screen the colours show: the exit text alone is in colour 2.
TEST_F(Prompts, ExitTextIsTheOneInColourTwo) {
    use_device(1);
    const int32_t box[4] = {0, 0, 319, 199};
    platform_queue_key(kCharEscape);
    int32_t kstep = 7;
    PRMPT2(box, kstep, 24, 0);
    // Half of 320 / 8 columns: the right-hand texts start at column 21 (8 x 8 cells in mode 4).
    struct Area {
        int row, first_column, color;
    };
    // Columns count from 0 at 8 pixels each, so column 21 starts at x = 168 and its 19 characters
    // end at 319. The loop limits leave out the box edges at x = 319 and y = 199, whose colour 3
    // would count as wrong in the colour 2 area.
    const Area areas[] = {{23, 1, 3}, {23, 21, 3}, {24, 1, 3}, {24, 21, 2}};
    for (const Area &area : areas) {
        SCOPED_TRACE(testing::Message()
                     << "row " << area.row << " from column " << area.first_column);
        int lit = 0, wrong = 0;
        for (int y = area.row * 8; y < area.row * 8 + 8 && y < 199;
             ++y) {  // the box edges lie over the texts
            for (int x = area.first_column * 8; x < (area.first_column + 19) * 8 && x < 319; ++x) {
                int value = screen_pixel(x, y);
                if (value != 0) ++lit;
                if (value != 0 && value != area.color) ++wrong;
            }
        }
        // An empty area has no wrong pixel either, so the text must also be seen to exist.
        EXPECT_GT(lit, 0);
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_EQ(screen_pixel(0, 0), 3) << "box corner";
    EXPECT_EQ(screen_pixel(319, 199), 3) << "box corner";
    EXPECT_EQ(screen_pixel(160, 199), 3) << "box bottom, drawn over the texts";
}

// The keys are queued in order; the last one must end the wait and give the code.
struct KeyCase {
    const char *name;
    std::vector<int16_t> keys;
    int32_t code;
    bool prints;
};

TEST_F(Prompts, KeytstWaitsForOneOfItsFourKeys) {
    const KeyCase cases[] = {
        {"letters and a digit are ignored",
         {'a', 'x', '7', kCharBackspace},
         kStoredBackspace,
         false},
        {"an extended key's scan code is just another code",
         {kExtendedKey, kScanLeft, kCharReturn},
         kStoredReturn,
         false},
        {"ESC", {kCharEscape}, kStoredEscape, false},
        {"the star prints the screen", {'b', kCharStar}, kStoredPrintScreen, true},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A screenshot left by an earlier case would hide whether this one printed.
        std::filesystem::remove(scratch(screenshot_name(1)));
        for (int16_t key : c.keys) platform_queue_key(key);
        int32_t kstep = 99;
        keytst(kstep);
        EXPECT_EQ(kstep, c.code);
        EXPECT_EQ(std::filesystem::exists(scratch(screenshot_name(1))), c.prints);
        // The second call must reach this Return, which also leaves the queue empty for the next
        // case.
        platform_queue_key(kCharReturn);
        keytst(kstep);
        EXPECT_EQ(kstep, kStoredReturn) << "every key of the case was taken, none after it";
    }
}
