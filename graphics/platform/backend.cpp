// backend.cpp: the choice of backend and the routing of showing, key polls and rests to it
#include "graphics/platform/backend.h"

#include <time.h>

#include <cerrno>
#include <cstdlib>

#include "graphics/platform/characters.h"
#include "graphics/platform/headless.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/palette.h"
#include "graphics/platform/platform.h"
#include "graphics/platform/screen_modes.h"
#include "graphics/platform/sdl_window.h"

BackendState backend = {Backend::kUnchosen, nullptr};

void backend_choose() {
    if (backend.kind != Backend::kUnchosen) return;
    if (sdl_window_open()) {
        backend.kind = Backend::kWindow;
        return;
    }
    headless_start();
    backend.kind = Backend::kHeadless;
}

void backend_show() {
    if (backend.kind == Backend::kWindow) sdl_window_show();
}

void backend_poll_keys() {
    if (backend.kind == Backend::kWindow) sdl_window_pump();
    if (backend.kind == Backend::kHeadless) headless_poll();
}

void backend_rest(int32_t milliseconds) {
    if (backend.kind == Backend::kWindow) {
        sdl_window_rest(milliseconds);
    } else if (backend.kind != Backend::kMemory) {
        timespec left = {milliseconds / 1000, (milliseconds % 1000) * 1000000L};
        while (nanosleep(&left, &left) != 0 && errno == EINTR) {
        }
    }
}

void backend_idle() {
    if (backend.kind == Backend::kHeadless) {
        headless_wait(5);
    } else {
        backend_rest(5);
    }
}

void backend_window_closed() {
    if (backend.close_handler != nullptr) backend.close_handler();
    std::exit(0);
}

void platform_set_close_handler(void (*handler)()) {
    backend.close_handler = handler;
}

bool platform_started() {
    return backend.kind != Backend::kUnchosen;
}

void platform_use_memory_screen() {
    backend.kind = Backend::kMemory;
    keyboard_clear();
    screen_set_mode(kTextMode);
    screen_set_palette(0, 0);
    screen_set_palette(0, 1);
}
