// number_text.h: numbers as text for every text output of the package, the same in every locale
#pragma once

#include <cstdint>
#include <string>

// The rule: a real is written in the shortest form that reads back (strtof for a float,
// strtod for a double) to the very value it had, at the precision it is held in: a float
// from a result file as a float, a double computed in 64-bit reals as a double. The decimal
// separator is a dot and no locale is consulted. Non-finite values give "inf", "-inf" and
// "nan"; no writer of the package passes one.
void append_real(std::string &text, float value);
void append_real(std::string &text, double value);
void append_integer(std::string &text, int64_t value);

// As append_real, with ".0" after a whole number, so that JSON and TOML readers take it as a
// real (and JSON's -0 keeps its sign).
void append_typed_real(std::string &text, float value);
void append_typed_real(std::string &text, double value);

// The same as strings.
std::string real_text(float value);
std::string real_text(double value);
std::string integer_text(int64_t value);
