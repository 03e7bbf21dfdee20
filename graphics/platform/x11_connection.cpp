// x11_connection.cpp: the end of the program when the X server's connection is lost
#include "graphics/platform/x11_connection.h"

#include <X11/Xlib.h>

#include <cstdio>

#include "common/error_report.h"
#include "graphics/platform/sdl_window.h"

namespace {
// Xlib's handler of a fatal connection error; it must not return, or Xlib ends the process.
int end_program(Display *display) {
    sdl_window_abandon();
    char message[160];
    std::snprintf(message, sizeof message, "Lost the connection to the display %s",
                  DisplayString(display));
    stop_on_error(kErrorDisplayLost, message);
}
}  // namespace

void x11_end_on_lost_connection() {
    // SDL loads the same libX11, so the handler set here is the one its connection uses.
    XSetIOErrorHandler(end_program);
}
