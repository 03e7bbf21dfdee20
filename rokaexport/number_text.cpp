// number_text.cpp: numbers as text, the same in every locale
#include "rokaexport/number_text.h"

#include <charconv>

std::string real_text(float value) {
    // std::to_chars never consults the locale, unlike printf.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9).ptr;
    return std::string(text, end);
}

std::string integer_text(int32_t value) {
    char text[16];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}
