// services.cpp: the thin services over the screen, keyboard and printer
#include "graphics/lumex.h"
#include "graphics/platform/backend.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/print_screen.h"
#include "graphics/platform/screen_modes.h"

void vmode(const int16_t &mode) {
    // Modes the screen lacks are ignored, as an adapter without them would show nothing new.
    if (screen_set_mode(mode & 0xFF)) backend_show();
}

void vclear() {
    screen_clear();
}

void delay(const int16_t &n) {
    if (n > 0) backend_rest(1000 * static_cast<int32_t>(n));
    backend_show();
}

void inkey(int16_t &key) {
    key = keyboard_read_no_wait();
}

void prtscr() {
    print_screen_png();
}
