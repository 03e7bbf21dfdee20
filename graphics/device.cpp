// device.cpp: the device block, device choice, start and end of graphics output, the banner
#include <cstdlib>
#include <cstring>

#include "common/console.h"
#include "graphics/lumex.h"
#include "graphics/platform/characters.h"
#include "graphics/platform/platform.h"

DeviceState device;

namespace {
const char *const kBannerLines[] = {
    "Lumex Version 1.3 - 5/3/87",
    "Graphics library for PC colour and 640 x 400 screens",
    "(C) Lumex Graphics - all rights reserved",
};
constexpr char kIllegalDevice[] = " ERROR : ILLEGAL DEVICE";
constexpr char kNormalEnd[] = "ZOR exit";
constexpr int32_t kMessageLength = 40;

// A console line, which DOS also shows on the text screen at the cursor.
void console_and_screen(const char *text, int32_t length) {
    console_message(text, length);
    screen_write_line(text, length);
}

// Closing the window ends the program as ESC at the final prompt does.
void end_on_close() {
    char message[kMessageLength];
    std::memset(message, ' ', sizeof message);
    fgend(message);
    std::exit(0);
}
}  // namespace

void banner() {
    for (const char *line : kBannerLines)
        console_and_screen(line, static_cast<int32_t>(std::strlen(line)));
}

void SETDEV(int32_t &idev) {
    // Screen size and BIOS mode of device codes 1, 2 and 3.
    static const int16_t kDevices[3][3] = {{319, 199, 4}, {639, 199, 6}, {639, 399, 0x40}};
    device.ixmin = 0;
    device.iymin = 0;
    if (idev < 1 || idev > 3) {
        console_and_screen(kIllegalDevice, static_cast<int32_t>(std::strlen(kIllegalDevice)));
        idev = 0;
        return;
    }
    const int16_t *chosen = kDevices[idev - 1];
    device.ixmax = chosen[0];
    device.iymax = chosen[1];
    vmode(chosen[2]);
}

void fginit(int32_t &idev) {
    platform_set_close_handler(end_on_close);
    device.xscale = 1.0f;
    device.yscale = 1.0f;
    device.no_map = false;
    vclear();
    const int16_t text_mode = 3;
    vmode(text_mode);
    banner();
    const int16_t banner_seconds = 2;
    delay(banner_seconds);
    SETDEV(idev);
    vclear();
}

void fgend(char (&msg)[40]) {
    // Ending before graphics ever started (the loader's refusals) needs no window: the
    // message goes to the console all the same.
    if (!platform_started()) platform_use_memory_screen();
    vclear();
    const int16_t text_mode = 3;
    vmode(text_mode);
    banner();
    if (std::memcmp(msg, "ERROR", 5) != 0) {
        std::memset(msg, ' ', sizeof msg);
        std::memcpy(msg, kNormalEnd, std::strlen(kNormalEnd));
    }
    console_and_screen(msg, kMessageLength);
}
