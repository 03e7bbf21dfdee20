// number_text.h: numbers as text, the same in every locale
#pragma once

#include <cstdint>
#include <string>

// Nine significant digits (as "%.9g"), enough to read a 32-bit float back exactly, with a
// dot as decimal separator whatever the locale; "nan", "inf" and "-inf" for the others.
std::string real_text(float value);
std::string integer_text(int32_t value);
