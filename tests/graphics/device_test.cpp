// device_test.cpp: device choice, start and end of graphics output, keys and print-screen
#include <SDL.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "graphics/platform/font.h"
#include "graphics/platform/headless.h"
#include "graphics/platform/key_codes.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/screen_modes.h"
#include "graphics/platform/sdl_window.h"
#include "tests/graphics/screen_fixture.h"

namespace {
using DeviceTest = ScreenTest;

// The newline is part of what goes to standard output; the check of the text screen uses the same
// words without it.
const char kBanner[] = "Lumex Version 1.3 - 5/3/87\n";

// True when text cell (row, col) of the text screen shows `ch` in light grey on black.
bool text_cell_shows(int32_t row, int32_t col, int32_t ch) {
    // A cell is 8 pixels wide and 16 high, with bit 0x80 of a glyph line leftmost. Cell (3, 2)
    // therefore covers pixel rows 48 to 63 and columns 16 to 23. Unlit pixels must be 0, so
    // remains of an earlier character fail as well.
    const uint8_t *glyph = font_glyph(ch, 16);
    for (int32_t line = 0; line < 16; ++line)
        for (int32_t bit = 0; bit < 8; ++bit) {
            int32_t want = (glyph[line] & (0x80 >> bit)) != 0 ? 7 : 0;
            if (screen.pixels[row * 16 + line][col * 8 + bit] != want) return false;
        }
    return true;
}

// Only the cells under the text are compared, from column 0; what stands to the right is ignored.
// The text must fit on the screen, as nothing here checks the column. The cast keeps character
// codes above 127 from turning negative.
bool text_row_shows(int32_t row, const char *text) {
    for (int32_t col = 0; text[col] != '\0'; ++col)
        if (!text_cell_shows(row, col, static_cast<unsigned char>(text[col]))) return false;
    return true;
}

// Leaves the queue empty. An extended key comes out as two entries, kExtendedKey and then its scan
// code.
std::vector<int16_t> drain_keys() {
    std::vector<int16_t> codes;
    int16_t code;
    while (keyboard_pop(code)) codes.push_back(code);
    return codes;
}
}  // namespace

TEST_F(DeviceTest, FginitSetsTheWholeScreenOfEachDevice) {
    struct {
        int32_t code;
        int16_t ixmax, iymax;
        int32_t mode;
    } cases[] = {{1, 319, 199, 4}, {2, 639, 199, 6}, {3, 639, 399, 0x40}};
    for (const auto &c : cases) {
        // A cleared state makes each case prove that fginit sets every value itself, with nothing
        // left from the device before.
        device = DeviceState{};
        // fginit can change its argument, so it gets a copy: a legal code comes back unchanged, an
        // illegal one as 0.
        int32_t code = c.code;
        ::testing::internal::CaptureStdout();
        fginit(code);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(device.ixmin, 0);
        EXPECT_EQ(device.iymin, 0);
        EXPECT_EQ(device.ixmax, c.ixmax);
        EXPECT_EQ(device.iymax, c.iymax);
        EXPECT_EQ(device.xscale, 1.0f);
        EXPECT_EQ(device.yscale, 1.0f);
        EXPECT_EQ(screen_mode(), c.mode);
        EXPECT_EQ(out.rfind(kBanner, 0), 0u) << out;
        EXPECT_TRUE(lit_pixels().empty());
    }
}

TEST_F(DeviceTest, IllegalDeviceKeepsTextModeAndIgnoresDrawing) {
    // The values lie just outside the legal codes 1 to 3 on either side, with a negative one
    // added.
    for (int32_t illegal : {0, 4, -1}) {
        device = DeviceState{};
        int32_t code = illegal;
        ::testing::internal::CaptureStdout();
        fginit(code);
        std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("\n ERROR : ILLEGAL DEVICE\n"), std::string::npos) << out;
        EXPECT_EQ(code, 0);
        EXPECT_EQ(screen_mode(), 3);
        EXPECT_EQ(device.ixmax, 0);
        EXPECT_EQ(device.iymax, 0);
        dline(0, 0, 100, 100, 1);
        wstrng("TEXT", 4, 0, 0, 1);
        grid(1, 1, 1);
        // Every pixel of the store is looked at, so a stray mark outside the area of the three
        // calls is found too.
        bool blank = true;
        for (const auto &row : screen.pixels)
            for (uint8_t value : row) blank = blank && value == 0;
        EXPECT_TRUE(blank) << "device " << illegal;
    }
}

TEST_F(DeviceTest, FgendMessageRule) {
    // The cases fix the rule as five capital letters ERROR at the very start: ERRORS passes, since
    // what follows does not matter, while ERRO and a blank does not.
    struct {
        const char *given;
        bool kept;
    } cases[] = {
        {"ERROR : Too much data for post processor", true},
        {"ERRORS and more letters", true},
        {"error : lower case", false},
        {"ERRO  fifth character blank", false},
        {"", false},  // NUL characters only
        {"                                        ", false},
    };
    for (const auto &c : cases) {
        // The message is a field of 40 characters without a terminator. The first case fills all
        // 40, so the text is handled with memcpy and explicit lengths, never as a C string.
        char msg[40];
        std::memset(msg, 0, sizeof msg);
        std::memcpy(msg, c.given, std::strlen(c.given));
        char before[40];
        std::memcpy(before, msg, sizeof msg);
        ::testing::internal::CaptureStdout();
        fgend(msg);
        std::string out = ::testing::internal::GetCapturedStdout();
        // A kept message must come back unchanged, including its padding of NUL characters.
        // Otherwise the 8 characters of the replacement and 32 blanks fill the field of 40.
        std::string expected = c.kept ? std::string(before, 40) : "ZOR exit" + std::string(32, ' ');
        EXPECT_EQ(std::string(msg, 40), expected) << c.given;
        EXPECT_EQ(out.rfind(kBanner, 0), 0u) << out;
        // The last 41 characters are the whole field and one newline, so the message has to be the
        // last thing printed.
        EXPECT_EQ(out.substr(out.size() - 41), expected + "\n") << c.given;
        EXPECT_EQ(screen_mode(), 3);
        // The text screen shows the banner at the top and the message after it.
        EXPECT_TRUE(text_row_shows(0, "Lumex Version 1.3 - 5/3/87"));
        if (!c.kept) {
            EXPECT_TRUE(text_row_shows(3, "ZOR exit"));
        }
    }
}

TEST_F(DeviceTest, InkeyOnTheMemoryScreen) {
    platform_queue_key('A');
    platform_queue_key(kExtendedKey);
    platform_queue_key(kScanUp);
    // The two reads after the queued codes both give escape: with no key left the memory screen
    // answers at once instead of waiting, so a loop that runs until escape comes to an end.
    const int16_t expected[] = {'A', kExtendedKey, kScanUp, kCharEscape, kCharEscape};
    for (int16_t want : expected) {
        // The odd start value exposes an inkey that returns without setting its argument.
        int16_t key = -5;
        inkey(key);
        EXPECT_EQ(key, want);
    }
}

// Far more keys than the queue holds wait in order, none lost; a full script refuses more.
TEST_F(DeviceTest, QueuedKeysBeyondTheQueueWaitInOrder) {
    // The count must stay within kKeyScriptSize, or the first loop would already be refused.
    const int32_t given = 5 * kKeyQueueSize;
    for (int32_t i = 0; i < given; ++i)
        ASSERT_TRUE(platform_queue_key(static_cast<int16_t>('a' + i % 26)));
    for (int32_t i = 0; i < given; ++i) {
        int16_t key = 0;
        inkey(key);
        // The letters repeat after 26 keys. A loss of exactly 26 would keep the letters in step
        // but bring the escape too early, so it is caught as well.
        ASSERT_EQ(key, 'a' + i % 26) << "key " << i;
    }
    int16_t key = 0;
    inkey(key);
    EXPECT_EQ(key, kCharEscape) << "the memory screen's keys have run out";
    // The script takes its full size again although keys have passed through it, so the room of
    // keys already read must be reused.
    for (int32_t i = 0; i < kKeyScriptSize; ++i) ASSERT_TRUE(platform_queue_key('x'));
    EXPECT_FALSE(platform_queue_key('y'));
}

TEST_F(DeviceTest, TerminalBytesBecomePcKeyCodes) {
    // `more_follow` says that further bytes may be waiting, and `taken` is how many bytes were
    // used up. For ESC [ 1 after "ab" with more to follow, 2 of 5 are taken and the caller must
    // offer the other 3 again. With nothing to follow, ESC [ is given out as two plain keys.
    struct {
        const char *bytes;
        bool more_follow;
        std::vector<int16_t> codes;
        int32_t taken;
    } cases[] = {
        {"a*\n\r", false, {'a', kCharStar, kCharReturn, kCharReturn}, 4},
        {"\x7f\x08", false, {kCharBackspace, kCharBackspace}, 2},
        {"\x1b", false, {kCharEscape}, 1},
        {"\x1b\x1b", false, {kCharEscape, kCharEscape}, 2},
        {"\x1b[A\x1b[B\x1b[C\x1b[D",
         false,
         {kExtendedKey, kScanUp, kExtendedKey, kScanDown, kExtendedKey, kScanRight, kExtendedKey,
          kScanLeft},
         12},
        {"\x1bOP\x1b[15~\x1b[24~",
         false,
         {kExtendedKey, kScanF1, kExtendedKey, kScanF1 + 4, kExtendedKey, kScanF12},
         13},
        {"\x1b[5~\x1b[6~\x1b[3~\x1b[H",
         false,
         {kExtendedKey, kScanPageUp, kExtendedKey, kScanPageDown, kExtendedKey, kScanDelete,
          kExtendedKey, kScanHome},
         15},
        {"\x1b[1;5A", false, {kExtendedKey, kScanUp}, 6},
        {"\x1b[99~x", false, {'x'}, 6},           // an unknown sequence gives nothing
        {"\x1b[", false, {kCharEscape, '['}, 2},  // the input ended inside it
        // A full read that ends inside a sequence leaves it for the next read.
        {"ab\x1b[1", true, {'a', 'b'}, 2},
        {"ab\x1b", true, {'a', 'b'}, 2},
        {"ab\x1b[1\x01", true, {'a', 'b', kCharEscape, '[', '1', 1}, 6},  // broken, not cut off
    };
    for (const auto &c : cases) {
        keyboard_clear();
        int32_t taken =
            headless_take_bytes(reinterpret_cast<const uint8_t *>(c.bytes),
                                static_cast<int32_t>(std::strlen(c.bytes)), c.more_follow);
        EXPECT_EQ(drain_keys(), c.codes) << "bytes of case " << (&c - cases);
        EXPECT_EQ(taken, c.taken) << "bytes of case " << (&c - cases);
    }
}

TEST_F(DeviceTest, WindowKeysBecomePcKeyCodes) {
    // A code of -1 means that the key gives nothing by this route, as for a letter or shift alone.
    // The scan code counts only beside kExtendedKey. Both print-screen keys give the same code as
    // the keypad star.
    struct {
        int32_t key;
        int16_t code, scan;
    } cases[] = {
        {SDLK_RETURN, kCharReturn, 0},
        {SDLK_KP_ENTER, kCharReturn, 0},
        {SDLK_BACKSPACE, kCharBackspace, 0},
        {SDLK_ESCAPE, kCharEscape, 0},
        {SDLK_KP_MULTIPLY, kCharStar, 0},
        {SDLK_PRINTSCREEN, kCharStar, 0},
        {SDLK_SYSREQ, kCharStar, 0},
        {SDLK_UP, kExtendedKey, kScanUp},
        {SDLK_F1, kExtendedKey, kScanF1},
        {SDLK_F12, kExtendedKey, kScanF12},
        {SDLK_DELETE, kExtendedKey, kScanDelete},
        {SDLK_a, -1, 0},
        {SDLK_LSHIFT, -1, 0},
    };
    for (const auto &c : cases) {
        int16_t scan = 0;
        EXPECT_EQ(sdl_key_code(c.key, scan), c.code) << SDL_GetKeyName(c.key);
        EXPECT_EQ(scan, c.scan) << SDL_GetKeyName(c.key);
    }
}

TEST_F(DeviceTest, KeyQueueKeepsExtendedKeysWhole) {
    // This leaves room for one code, while an extended key needs two. Storing its prefix alone
    // would make the reader take the next plain key for a scan code.
    for (int32_t i = 0; i < kKeyQueueSize - 1; ++i) keyboard_push('x');
    keyboard_push_extended(kScanUp);  // no room for both codes
    EXPECT_EQ(keys.count, kKeyQueueSize - 1);
    // The refused extended key must not use up the last place: one plain key still fits, and only
    // the one after it is turned away.
    EXPECT_TRUE(keyboard_push('y'));
    EXPECT_FALSE(keyboard_push('z'));
}
