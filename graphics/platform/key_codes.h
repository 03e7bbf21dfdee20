// key_codes.h: the PC key codes that inkey delivers, for both backends, the prompts and tests
//
// A plain key gives its character code; an extended key gives kExtendedKey and then its PC
// scan code, as the DOS direct console input does.
#pragma once

#include <cstdint>

// Character codes.
constexpr int16_t kExtendedKey = 0;  // first code of an extended key; its scan code follows
constexpr int16_t kCharBackspace = 8;
constexpr int16_t kCharTab = 9;
constexpr int16_t kCharReturn = 13;
constexpr int16_t kCharEscape = 27;
// "*": what the unshifted PrtSc key of the PC keyboard gives.
constexpr int16_t kCharStar = 42;

// PC scan codes of the extended keys.
constexpr int16_t kScanShiftTab = 15;
constexpr int16_t kScanF1 = 59;  // F1 to F5 are 59 to 63
constexpr int16_t kScanF6 = 64;  // F6 to F10 are 64 to 68
constexpr int16_t kScanHome = 71;
constexpr int16_t kScanUp = 72;
constexpr int16_t kScanPageUp = 73;
constexpr int16_t kScanLeft = 75;
constexpr int16_t kScanRight = 77;
constexpr int16_t kScanEnd = 79;
constexpr int16_t kScanDown = 80;
constexpr int16_t kScanPageDown = 81;
constexpr int16_t kScanInsert = 82;
constexpr int16_t kScanDelete = 83;
constexpr int16_t kScanF11 = 133;
constexpr int16_t kScanF12 = 134;
