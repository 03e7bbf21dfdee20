// headless.cpp: the backend without a display, keys read from standard input
#include "graphics/platform/headless.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "graphics/platform/key_codes.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/terminal.h"

namespace {
// Bytes read from standard input at a time.
constexpr int32_t kReadBytes = 64;
// Longest terminal sequence kept across two reads; longer ones are not key sequences.
constexpr int32_t kLongestSequence = 16;

struct HeadlessState {
    // True once standard input has ended; every later poll then reads ESC.
    bool input_ended;
    // Start of a terminal sequence that a full read cut off, for the next read.
    uint8_t pending[kLongestSequence];
    // Bytes in `pending`.
    int32_t pending_count;
};

HeadlessState headless;

// PC scan code of the key that a terminal sequence ESC `intro` `parameter` `final` names,
// 0 when it names none.
int16_t sequence_scan_code(uint8_t final, int32_t parameter) {
    switch (final) {
        case 'A':
            return kScanUp;
        case 'B':
            return kScanDown;
        case 'C':
            return kScanRight;
        case 'D':
            return kScanLeft;
        case 'H':
            return kScanHome;
        case 'F':
            return kScanEnd;
        case 'Z':
            return kScanShiftTab;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return static_cast<int16_t>(kScanF1 + final - 'P');
        case '~':
            break;
        default:
            return 0;
    }
    switch (parameter) {
        case 1:
        case 7:
            return kScanHome;
        case 2:
            return kScanInsert;
        case 3:
            return kScanDelete;
        case 4:
        case 8:
            return kScanEnd;
        case 5:
            return kScanPageUp;
        case 6:
            return kScanPageDown;
        case 23:
            return kScanF11;
        case 24:
            return kScanF12;
        default:
            break;
    }
    // ESC [ 11 ~ to ESC [ 15 ~ are F1 to F5, ESC [ 17 ~ to ESC [ 21 ~ are F6 to F10.
    if (parameter >= 11 && parameter <= 15) return static_cast<int16_t>(kScanF1 + parameter - 11);
    if (parameter >= 17 && parameter <= 21) return static_cast<int16_t>(kScanF6 + parameter - 17);
    return 0;
}

// Takes the sequence that starts at bytes[at] = ESC and bytes[at + 1] = '[' or 'O'; returns
// the index after it, `at` when a byte breaks it, or -1 when the bytes end inside it.
int32_t take_sequence(const uint8_t *bytes, int32_t count, int32_t at) {
    int32_t parameter = 0;
    bool first_parameter = true;
    for (int32_t i = at + 2; i < count; ++i) {
        uint8_t b = bytes[i];
        if (b >= '0' && b <= '9') {
            if (first_parameter && parameter < 1000) parameter = parameter * 10 + (b - '0');
        } else if (b == ';') {
            first_parameter = false;
        } else if (b >= 0x40 && b <= 0x7E) {
            int16_t scan = sequence_scan_code(b, parameter);
            if (scan != 0) keyboard_push_extended(scan);
            return i + 1;
        } else {
            return at;
        }
    }
    return -1;
}
}  // namespace

int32_t headless_take_bytes(const uint8_t *bytes, int32_t count, bool more_follow) {
    int32_t at = 0;
    while (at < count) {
        uint8_t b = bytes[at];
        if (b == 0x1B) {
            // A sequence cut by the end of a full read is kept for the next read.
            bool short_tail = more_follow && count - at < kLongestSequence;
            if (at + 1 == count && short_tail) return at;
            if (at + 1 < count && (bytes[at + 1] == '[' || bytes[at + 1] == 'O')) {
                int32_t next = take_sequence(bytes, count, at);
                if (next < 0 && short_tail) return at;
                if (next > at) {
                    at = next;
                    continue;
                }
            }
        }
        ++at;
        if (b == '\n') {
            keyboard_push(kCharReturn);
        } else if (b == 0x7F) {
            keyboard_push(kCharBackspace);
        } else if (b != kExtendedKey) {
            // A NUL byte would read as the first half of an extended key.
            keyboard_push(b);
        }
    }
    return count;
}

void headless_start() {
    terminal_enter_key_mode();
}

void headless_poll() {
    if (!headless.input_ended) {
        pollfd ready = {STDIN_FILENO, POLLIN, 0};
        if (poll(&ready, 1, 0) > 0) {
            // At most kReadBytes at a time: they give at most as many codes, which the
            // queue, empty when a poll comes, can hold.
            uint8_t bytes[kReadBytes];
            int32_t kept = headless.pending_count;
            std::memcpy(bytes, headless.pending, static_cast<size_t>(kept));
            ssize_t got =
                read(STDIN_FILENO, bytes + kept, sizeof bytes - static_cast<size_t>(kept));
            if (got > 0) {
                int32_t count = kept + static_cast<int32_t>(got);
                int32_t used = headless_take_bytes(bytes, count, count == kReadBytes);
                headless.pending_count = count - used;
                std::memcpy(headless.pending, bytes + used, static_cast<size_t>(count - used));
            } else if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
                headless_take_bytes(bytes, kept, false);
                headless.pending_count = 0;
                headless.input_ended = true;
            }
        }
    }
    if (headless.input_ended && keys.count == 0) keyboard_push(kCharEscape);
}

void headless_wait(int32_t milliseconds) {
    if (headless.input_ended) return;
    pollfd ready = {STDIN_FILENO, POLLIN, 0};
    poll(&ready, 1, milliseconds);
}
