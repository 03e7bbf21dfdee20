// number_text.cpp: numbers as text for every text output of the package, the same in every locale
#include "common/number_text.h"

#include <charconv>

namespace {
// std::to_chars never consults the locale, unlike printf and streams; without a precision it
// gives the shortest text that reads back to the same value of the argument's type.
template <typename Number>
void append_chars(std::string &text, Number value) {
    char digits[32];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end.ptr);
}

template <typename Real>
void append_typed(std::string &text, Real value) {
    const size_t start = text.size();
    append_chars(text, value);
    // A point, an exponent, or inf and nan (which take no suffix).
    if (text.find_first_of(".en", start) == std::string::npos) text += ".0";
}

template <typename Number>
std::string text_of(Number value) {
    std::string text;
    append_chars(text, value);
    return text;
}
}  // namespace

void append_real(std::string &text, float value) {
    append_chars(text, value);
}

void append_real(std::string &text, double value) {
    append_chars(text, value);
}

void append_integer(std::string &text, int64_t value) {
    append_chars(text, value);
}

void append_typed_real(std::string &text, float value) {
    append_typed(text, value);
}

void append_typed_real(std::string &text, double value) {
    append_typed(text, value);
}

std::string real_text(float value) {
    return text_of(value);
}

std::string real_text(double value) {
    return text_of(value);
}

std::string integer_text(int64_t value) {
    return text_of(value);
}
