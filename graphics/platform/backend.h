// backend.h: the choice of backend (window, headless or memory) and what routes to it
#pragma once

#include <cstdint>

enum class Backend : int32_t {
    kUnchosen,  // no video mode set yet
    kMemory,    // tests: screen in memory, keys only from the queue, no pauses
    kHeadless,  // screen in memory, keys from standard input
    kWindow,    // an SDL window and its keyboard
};

struct BackendState {
    // The backend in use.
    Backend kind;
    // Called when the user closes the window; null ends the process with status 0.
    void (*close_handler)();
};

extern BackendState backend;

// Chooses the backend when none is chosen yet: the window when one can be opened, else the
// headless screen.
void backend_choose();
// Shows the picture if it changed (window only).
void backend_show();
// Moves keys that have arrived into the queue.
void backend_poll_keys();
// Rests `milliseconds`, keeping the window responsive; returns at once on the memory screen.
void backend_rest(int32_t milliseconds);
// The rest of an empty key poll, about 5 ms, cut short when a key arrives.
void backend_idle();
// The user closed the window: the close handler runs.
void backend_window_closed();
