// prompts.h: the key prompts of the frames and of the end of the sequence
#pragma once

#include <cstdint>

// Codes that keytst stores for its four keys (the character codes are in key_codes.h).
constexpr int32_t kStoredBackspace = -1;
constexpr int32_t kStoredEscape = 0;
constexpr int32_t kStoredReturn = 1;
constexpr int32_t kStoredPrintScreen = 2;

// Waits for BS, RET, ESC or "*" and stores its code; "*" prints the screen first.
void keytst(int32_t &kstep);
// The frame prompt: scale up, scale down, next frame, print screen, in the box vbox.
void PRMPT1(const int32_t *vbox, int32_t &kstep, const int32_t &irow, const int32_t &icol);
// The final prompt: redraw, change screen, print screen, exit.
void PRMPT2(const int32_t *vbox, int32_t &kstep, const int32_t &irow, const int32_t &icol);
