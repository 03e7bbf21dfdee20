// x11_connection.h: the end of the program when the X server's connection is lost
#pragma once

// From now on a lost connection to the X server (killed, logout) ends the program at once
// with an error report that names the display. Xlib's own ending would run the exit
// handlers, which call into the dead connection again and never finish.
void x11_end_on_lost_connection();
