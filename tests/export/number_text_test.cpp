// number_text_test.cpp: nine digits read back every stored float exactly, in any locale
#include "rokaexport/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/support/files.h"

namespace {
const float kHard[] = {
    0.1f,         1.0f / 3.0f,  1.0e-4f, 9.99999975e-05f, 16777217.0f, FLT_MAX,      FLT_MIN,
    FLT_TRUE_MIN, -48.8080635f, -0.0f,   123456792.0f,    3.40282e38f, 1.17549e-38f, 2.5f};

float read_back(const std::string &text) {
    return std::strtof(text.c_str(), nullptr);
}
}  // namespace

TEST(RealText, ReadsBackBitForBit) {
    for (float value : kHard) {
        const std::string text = real_text(value);
        const float back = read_back(text);
        EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
    // A walk over many exponents and mantissas.
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x000f4243u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const float back = read_back(real_text(value));
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << real_text(value);
    }
}

TEST(RealText, AsPrintfNineDigits) {
    for (float value : kHard) {
        char expected[32];
        std::snprintf(expected, sizeof expected, "%.9g", static_cast<double>(value));
        EXPECT_EQ(real_text(value), expected);
    }
    EXPECT_EQ(real_text(std::numeric_limits<float>::infinity()), "inf");
    EXPECT_EQ(real_text(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(real_text(std::nanf("")), "nan");
}

// Under a locale with a decimal comma the text keeps its dot. The locale is built for the
// test from the system's locale sources, so none needs to be installed.
TEST(RealText, DotWhateverTheLocale) {
    const TempFolder folder("rokaexport-locale-");
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + folder.file("de_DE.UTF-8") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "localedef could not build de_DE.UTF-8";
    setenv("LOCPATH", folder.path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%.9g", 2.5);
    EXPECT_STREQ(printed, "2,5");  // the locale is in force
    EXPECT_EQ(real_text(2.5f), "2.5");
    EXPECT_EQ(real_text(-48.8080635f), "-48.8080635");
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
}
