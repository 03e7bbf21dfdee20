// headless.h: the backend without a display, keys read from standard input
#pragma once

#include <cstdint>

// Puts a terminal on standard input into key mode (terminal.h).
void headless_start();
// Reads what standard input has ready without waiting; at its end, queues ESC.
void headless_poll();
// Waits up to `milliseconds` for standard input to become readable.
void headless_wait(int32_t milliseconds);
// Turns bytes read together into key codes: LF -> 13, DEL -> 8, ESC [ ... and ESC O ...
// -> 0 and a scan code, a lone ESC -> 27. With `more_follow` (the read filled its buffer) a
// sequence cut off at the end is left; returns the number of bytes taken.
int32_t headless_take_bytes(const uint8_t *bytes, int32_t count, bool more_follow);
