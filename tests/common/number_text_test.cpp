// number_text_test.cpp: the shortest text that reads back to the same value, in any locale
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "tests/support/files.h"

namespace {
// A value and its text.
template <typename Real>
struct Case {
    Real value;
    const char *text;
};
using FloatCase = Case<float>;
using DoubleCase = Case<double>;

// Zeros, denormals, the ends of the range, values with no short binary form, whole numbers.
const FloatCase kFloats[] = {
    {0.0f, "0"},
    {-0.0f, "-0"},
    {FLT_TRUE_MIN, "1e-45"},
    {1.0e-40f, "1e-40"},
    {FLT_MIN, "1.1754944e-38"},
    {FLT_MAX, "3.4028235e+38"},
    {0.1f, "0.1"},  // nine digits would give 0.100000001
    {1.0f / 3.0f, "0.33333334"},
    {-48.8080635f, "-48.808064"},
    {2.5f, "2.5"},
    {100.0f, "100"},
    {16777217.0f, "16777216"},  // 2^24 + 1 is no float
    {1.0e30f, "1e+30"},
    {-3.0e-30f, "-3e-30"},
    {9.99999975e-05f, "1e-04"},
};

const DoubleCase kDoubles[] = {
    {0.0, "0"},
    {-0.0, "-0"},
    {std::numeric_limits<double>::denorm_min(), "5e-324"},
    {DBL_MAX, "1.7976931348623157e+308"},
    {0.1, "0.1"},
    {1.0 / 3.0, "0.3333333333333333"},
    {9007199254740993.0, "9007199254740992"},  // 2^53 + 1 is no double
    {1.0e300, "1e+300"},
    // A float's value held as a double is written with a double's digits: which is why a
    // value is written in the precision it is stored in.
    {static_cast<double>(0.1f), "0.10000000149011612"},
};

template <typename Real>
void expect_same_bits(Real back, Real value, const std::string &text) {
    EXPECT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
}

// Every text of the tables, as written in the current locale.
std::vector<std::string> table_texts() {
    std::vector<std::string> texts;
    for (const FloatCase &c : kFloats) texts.push_back(real_text(c.value));
    for (const DoubleCase &c : kDoubles) texts.push_back(real_text(c.value));
    for (const FloatCase &c : kFloats) {
        texts.emplace_back();
        append_typed_real(texts.back(), c.value);
    }
    texts.push_back(integer_text(INT64_MIN));
    return texts;
}
}  // namespace

TEST(RealText, ShortestThatReadsBackBitForBit) {
    for (const FloatCase &c : kFloats) {
        const std::string text = real_text(c.value);
        EXPECT_EQ(text, c.text);
        expect_same_bits(std::strtof(text.c_str(), nullptr), c.value, text);
    }
    for (const DoubleCase &c : kDoubles) {
        const std::string text = real_text(c.value);
        EXPECT_EQ(text, c.text);
        expect_same_bits(std::strtod(text.c_str(), nullptr), c.value, text);
    }
}

TEST(RealText, WalkOverExponentsAndMantissas) {
    for (uint32_t bits = 0x00000001u; bits < 0x7f800000u; bits += 0x000f4243u) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = real_text(value);
        const float back = std::strtof(text.c_str(), nullptr);
        ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << text;
    }
    for (uint64_t bits = 0x1ull; bits < 0x7ff0000000000000ull; bits += 0x000f424300f4243ull) {
        double value;
        std::memcpy(&value, &bits, sizeof value);
        const std::string text = real_text(-value);
        const double back = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(back, -value) << text;
    }
}

// JSON and TOML take a number without a point or an exponent as an integer.
TEST(RealText, TypedRealAlwaysReadsAsAReal) {
    const struct {
        double value;
        bool as_float;
        const char *text;
    } cases[] = {
        {100.0, true, "100.0"},
        {-0.0, true, "-0.0"},
        {0.0, false, "0.0"},
        {2.5, true, "2.5"},
        {1.0e30, true, "1e+30"},
        {1.0e22, false, "1e+22"},
        {16777216.0, true, "16777216.0"},
        {0.1, false, "0.1"},
    };
    for (const auto &c : cases) {
        std::string text = "x = ";
        if (c.as_float) {
            append_typed_real(text, static_cast<float>(c.value));
        } else {
            append_typed_real(text, c.value);
        }
        EXPECT_EQ(text, std::string("x = ") + c.text);
    }
}

TEST(IntegerText, WholeRange) {
    EXPECT_EQ(integer_text(0), "0");
    EXPECT_EQ(integer_text(-1), "-1");
    EXPECT_EQ(integer_text(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(integer_text(INT64_MAX), "9223372036854775807");
}

// Under a locale with a decimal comma every text stays as it was. The locale is built for the
// test from the system's locale sources, so none needs to be installed.
TEST(RealText, SameTextWhateverTheLocale) {
    const std::vector<std::string> in_c = table_texts();
    const TempFolder folder("number-text-locale-");
    const std::string command =
        "localedef -i de_DE -f UTF-8 " + folder.file("de_DE.UTF-8") + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "localedef could not build de_DE.UTF-8";
    setenv("LOCPATH", folder.path().c_str(), 1);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    char printed[32];
    std::snprintf(printed, sizeof printed, "%g", 2.5);
    const std::vector<std::string> in_german = table_texts();
    std::setlocale(LC_ALL, "C");
    unsetenv("LOCPATH");
    EXPECT_STREQ(printed, "2,5");  // the locale was in force
    EXPECT_EQ(in_german, in_c);
}
