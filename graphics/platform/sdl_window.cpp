// sdl_window.cpp: the desktop window backend over SDL2
#include "graphics/platform/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "graphics/platform/backend.h"
#include "graphics/platform/key_codes.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/palette.h"
#include "graphics/platform/screen_modes.h"
#include "graphics/platform/x11_connection.h"

namespace {
// The original monitor showed every mode on a 4:3 tube; the default window is 960 x 720.
constexpr int kWindowWidth = 960;
constexpr int kWindowHeight = 720;
constexpr uint32_t kShowIntervalMs = 15;

struct WindowState {
    // The window, null before it opens.
    SDL_Window *window;
    // Its renderer, accelerated or software.
    SDL_Renderer *renderer;
    // Texture of the current mode's picture, scaled to the window.
    SDL_Texture *texture;
    // Width of `texture`, pixels.
    int32_t texture_width;
    // Height of `texture`, pixels.
    int32_t texture_height;
    // SDL ticks at the last show, ms.
    uint32_t last_show;
    // True when the window must be painted again although the picture is unchanged.
    bool repaint;
    // True after a keypad "*" key press, whose text input "*" must not count twice.
    bool swallow_star;
    // True once the window system went away: nothing may call into it again.
    bool abandoned;
    // The picture as 0xAARRGGBB, rows of the texture's width.
    uint32_t frame[kScreenMaxWidth * kScreenMaxHeight];
};

WindowState window;

void close_window() {
    if (window.abandoned) return;
    if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
    if (window.renderer != nullptr) SDL_DestroyRenderer(window.renderer);
    if (window.window != nullptr) SDL_DestroyWindow(window.window);
    window = WindowState{};
    SDL_Quit();
}

bool make_texture() {
    if (window.texture != nullptr && window.texture_width == screen.width &&
        window.texture_height == screen.height)
        return true;
    if (window.texture != nullptr) SDL_DestroyTexture(window.texture);
    window.texture = SDL_CreateTexture(window.renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, screen.width, screen.height);
    window.texture_width = screen.width;
    window.texture_height = screen.height;
    return window.texture != nullptr;
}

void take_text(const char *text) {
    for (const char *at = text; *at != '\0'; ++at) {
        unsigned char c = static_cast<unsigned char>(*at);
        if (c == kCharStar && window.swallow_star) {
            window.swallow_star = false;
            continue;
        }
        // Characters beyond ASCII have no single PC code here.
        if (c >= 0x20 && c < 0x7F) keyboard_push(c);
    }
}

bool names_a_server(const char *variable) {
    const char *value = std::getenv(variable);
    return value != nullptr && value[0] != '\0';
}

// SDL probes every video driver it has, and the Wayland client library writes an alarming
// line on standard error when it finds no server. Only the window systems that the
// environment names are tried (a driver the user chose is left to SDL); false when there is
// none, and the screen stays headless without asking SDL.
bool video_driver_to_try() {
    if (names_a_server("SDL_VIDEODRIVER")) return true;
    const bool wayland = names_a_server("WAYLAND_DISPLAY");
    const bool x11 = names_a_server("DISPLAY");
    // With both, SDL's own order holds.
    if (wayland != x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, wayland ? "wayland" : "x11");
    return wayland || x11;
}

// The most key codes that an event can give: two for a key press (an extended key), one per
// character of a text input.
int32_t most_codes_of(const SDL_Event &event) {
    if (event.type == SDL_KEYDOWN) return 2;
    if (event.type == SDL_TEXTINPUT) return static_cast<int32_t>(std::strlen(event.text.text));
    return 0;
}

void take_key(const SDL_KeyboardEvent &key) {
    window.swallow_star = key.keysym.sym == SDLK_KP_MULTIPLY;
    int16_t scan = 0;
    int16_t code = sdl_key_code(key.keysym.sym, scan);
    if (code > kExtendedKey) keyboard_push(code);
    if (code == kExtendedKey) keyboard_push_extended(scan);
}
}  // namespace

bool sdl_window_open() {
    if (!video_driver_to_try()) return false;
    // Signals keep their ordinary effect instead of becoming a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "dummy") == 0 ||
        std::strcmp(driver, "offscreen") == 0) {
        SDL_Quit();
        return false;
    }
    window.window = SDL_CreateWindow("zorplot", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     kWindowWidth, kWindowHeight, SDL_WINDOW_RESIZABLE);
    if (window.window != nullptr) {
        window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_ACCELERATED);
        if (window.renderer == nullptr)
            window.renderer = SDL_CreateRenderer(window.window, -1, SDL_RENDERER_SOFTWARE);
    }
    // A 4:3 logical size letterboxes every window shape.
    if (window.renderer == nullptr ||
        SDL_RenderSetLogicalSize(window.renderer, kWindowWidth, kWindowHeight) != 0) {
        close_window();
        return false;
    }
    SDL_StartTextInput();
    std::atexit(close_window);
    if (std::strcmp(driver, "x11") == 0) x11_end_on_lost_connection();
    window.repaint = true;
    return true;
}

void sdl_window_abandon() {
    window.abandoned = true;
}

void sdl_window_show() {
    if (window.renderer == nullptr || !make_texture()) return;
    uint32_t colours[256];
    for (int32_t value = 0; value < 256; ++value) colours[value] = 0xFF000000u | screen_rgb(value);
    uint32_t *out = window.frame;
    for (int32_t y = 0; y < screen.height; ++y)
        for (int32_t x = 0; x < screen.width; ++x) *out++ = colours[screen.pixels[y][x]];
    SDL_UpdateTexture(window.texture, nullptr, window.frame,
                      screen.width * static_cast<int>(sizeof(uint32_t)));
    SDL_SetRenderDrawColor(window.renderer, 0, 0, 0, 255);
    SDL_RenderClear(window.renderer);
    SDL_RenderCopy(window.renderer, window.texture, nullptr, nullptr);
    SDL_RenderPresent(window.renderer);
    screen.changed = false;
    window.repaint = false;
    window.last_show = SDL_GetTicks();
}

void sdl_window_pump() {
    SDL_PumpEvents();
    SDL_Event event;
    // An event whose codes do not fit in the key queue stays in SDL's queue, with every
    // event after it, until inkey has made room.
    while (SDL_PeepEvents(&event, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           most_codes_of(event) <= keyboard_room()) {
        SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (event.type == SDL_QUIT) backend_window_closed();
        if (event.type == SDL_WINDOWEVENT) window.repaint = true;
        if (event.type == SDL_KEYDOWN) take_key(event.key);
        if (event.type == SDL_TEXTINPUT) take_text(event.text.text);
    }
    if ((screen.changed || window.repaint) && SDL_GetTicks() - window.last_show >= kShowIntervalMs)
        sdl_window_show();
}

void sdl_window_rest(int32_t milliseconds) {
    uint32_t start = SDL_GetTicks();
    while (SDL_GetTicks() - start < static_cast<uint32_t>(milliseconds)) {
        sdl_window_pump();
        SDL_Delay(milliseconds < 10 ? static_cast<uint32_t>(milliseconds) : 10);
    }
}

int16_t sdl_key_code(int32_t sdl_keycode, int16_t &scan_code) {
    // PC scan codes of the extended keys, which the keyboard service gives after a 0.
    static const int32_t kExtended[][2] = {
        {SDLK_UP, kScanUp},         {SDLK_DOWN, kScanDown},
        {SDLK_LEFT, kScanLeft},     {SDLK_RIGHT, kScanRight},
        {SDLK_HOME, kScanHome},     {SDLK_END, kScanEnd},
        {SDLK_PAGEUP, kScanPageUp}, {SDLK_PAGEDOWN, kScanPageDown},
        {SDLK_INSERT, kScanInsert}, {SDLK_DELETE, kScanDelete},
        {SDLK_F1, kScanF1},         {SDLK_F2, kScanF1 + 1},
        {SDLK_F3, kScanF1 + 2},     {SDLK_F4, kScanF1 + 3},
        {SDLK_F5, kScanF1 + 4},     {SDLK_F6, kScanF6},
        {SDLK_F7, kScanF6 + 1},     {SDLK_F8, kScanF6 + 2},
        {SDLK_F9, kScanF6 + 3},     {SDLK_F10, kScanF6 + 4},
        {SDLK_F11, kScanF11},       {SDLK_F12, kScanF12},
    };
    switch (sdl_keycode) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return kCharReturn;
        case SDLK_BACKSPACE:
            return kCharBackspace;
        case SDLK_ESCAPE:
            return kCharEscape;
        case SDLK_TAB:
            return kCharTab;
        // The PC's PrtSc key gives "*"; the keypad's multiply key is the same key there.
        case SDLK_KP_MULTIPLY:
        case SDLK_PRINTSCREEN:
        case SDLK_SYSREQ:
            return kCharStar;
        default:
            break;
    }
    for (const auto &entry : kExtended) {
        if (entry[0] == sdl_keycode) {
            scan_code = static_cast<int16_t>(entry[1]);
            return kExtendedKey;
        }
    }
    return -1;
}
