// model_text_test.cpp: the free-format statement syntax of the model file
#include "analysis/model_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "tests/analysis/analysis_support.h"

namespace {
// Items before the first read; an item that keeps its value was left unchanged.
constexpr int32_t kA = -1, kB = -2, kE = -5;
constexpr float kC = -3.0f, kD = -4.0f;

// Two statements: (integer a, integer b, real c, real d) and (integer e).
struct Items {
    int32_t a = kA, b = kB;
    float c = kC, d = kD;
    int32_t e = kE;
};

struct SyntaxCase {
    const char *name;
    const char *text;
    Items expected;
};

std::ostream &operator<<(std::ostream &out, const SyntaxCase &c) {
    return out << c.name;
}

class ModelText : public AnalysisTest {
  protected:
    void TearDown() override {
        model_text_close();
        AnalysisTest::TearDown();
    }
    Items read_two_statements(const std::string &text) {
        model_text_open(write_text_file(path("statements.dat"), text).c_str());
        Items items;
        statement_begin("record 1");
        statement_int("a", items.a);
        statement_int("b", items.b);
        statement_real("c", items.c);
        statement_real("d", items.d);
        statement_end();
        statement_begin("record 2");
        statement_int("e", items.e);
        statement_end();
        return items;
    }
    // The title and an integer after it, in one statement.
    std::string read_title(const std::string &text, int32_t &after) {
        model_text_open(write_text_file(path("title.dat"), text).c_str());
        char title[kTitleLength];
        std::fill(title, title + kTitleLength, '#');
        statement_begin("record 1");
        statement_title("model_title", title);
        statement_int("after", after);
        statement_end();
        return std::string(title, kTitleLength);
    }
};

const SyntaxCase kSyntaxCases[] = {
    {"OneLineEach", "1 2 3.5 4\n5\n", {1, 2, 3.5f, 4.0f, 5}},
    {"SpreadOverLinesWithBlankLine", "1\n2\n\n3.5\n   4\n5\n", {1, 2, 3.5f, 4.0f, 5}},
    {"RestOfTheLastValuesLineSkipped", "1 2 3.5 4 99 98\n5 77\n", {1, 2, 3.5f, 4.0f, 5}},
    {"CommasWithBlanks", "1 , 2,3.5 ,   4\n5", {1, 2, 3.5f, 4.0f, 5}},
    {"TabsAndCarriageReturns", "1\t2\t3.5\t4\r\n5\r\n", {1, 2, 3.5f, 4.0f, 5}},
    {"CommaAtLineEndThenValue", "1,\n2 3.5 4\n5\n", {1, 2, 3.5f, 4.0f, 5}},
    {"EmptyValuesBetweenCommas", "1,,3.5,,\n5\n", {1, kB, 3.5f, kD, 5}},
    {"LeadingCommaIsEmpty", ",2,3.5,4\n5\n", {kA, 2, 3.5f, 4.0f, 5}},
    {"SlashLeavesTheRest", "1 2/ 9 9\n5\n", {1, 2, kC, kD, 5}},
    {"SlashAtOnce", "/\n5/\n", {kA, kB, kC, kD, 5}},
    {"SlashRightAfterValue", "1 2 7.5/\n5\n", {1, 2, 7.5f, kD, 5}},
    {"RepeatedValues", "2*7 2*1.5\n5\n", {7, 7, 1.5f, 1.5f, 5}},
    {"RepeatAcrossIntegerAndReal", "4*2\n5\n", {2, 2, 2.0f, 2.0f, 5}},
    {"RepeatedEmptyValues", "2* 3.5 4\n5\n", {kA, kB, 3.5f, 4.0f, 5}},
    {"RepeatBeyondTheStatementDropped", "1 2 5*8.\n5\n", {1, 2, 8.0f, 8.0f, 5}},
    {"IntegerWrittenForReal", "1 2 20000 -7\n5\n", {1, 2, 20000.0f, -7.0f, 5}},
    {"Exponents", "1 2 1.5E-3 2.5e2\n5\n", {1, 2, 1.5e-3f, 250.0f, 5}},
    {"DExponentsAndSigns", "+1 -2 -2.5D+1 .5d0\n5\n", {1, -2, -25.0f, 0.5f, 5}},
    {"PointWithoutFraction", "1 2 3. 1.E1\n5\n", {1, 2, 3.0f, 10.0f, 5}},
    {"LineEndAfterSlashOnEmptyLines", "\n\n1 2 3 4\n\n-5\n", {1, 2, 3.0f, 4.0f, -5}},
};

class SyntaxTable : public ModelText, public testing::WithParamInterface<SyntaxCase> {};

TEST_P(SyntaxTable, ReadsTheItems) {
    const SyntaxCase &c = GetParam();
    Items got = read_two_statements(c.text);
    EXPECT_EQ(got.a, c.expected.a);
    EXPECT_EQ(got.b, c.expected.b);
    EXPECT_FLOAT_EQ(got.c, c.expected.c);
    EXPECT_FLOAT_EQ(got.d, c.expected.d);
    EXPECT_EQ(got.e, c.expected.e);
}

INSTANTIATE_TEST_SUITE_P(Statements, SyntaxTable, testing::ValuesIn(kSyntaxCases), CaseName());

std::string padded(const std::string &text) {
    return text + std::string(static_cast<size_t>(kTitleLength) - text.size(), ' ');
}

TEST_F(ModelText, TitleWithDoubledApostropheCommaAndBlanks) {
    int32_t after = 0;
    EXPECT_EQ(read_title("'IT''S A, B  C' 7\n", after), padded("IT'S A, B  C"));
    EXPECT_EQ(after, 7);
}

TEST_F(ModelText, LongTitleIsCutAt80) {
    const std::string long_title(70, 'A');
    const std::string tail = "BCDEFGHIJKLMNOPQRSTU";  // characters 71..90
    int32_t after = 0;
    EXPECT_EQ(read_title("'" + long_title + tail + "',3\n", after), long_title + "BCDEFGHIJK");
    EXPECT_EQ(after, 3);
}

TEST_F(ModelText, TitleAfterLeadingCommaStaysAsItWas) {
    int32_t after = 0;
    EXPECT_EQ(read_title(",4\n", after), std::string(kTitleLength, '#'));
    EXPECT_EQ(after, 4);
}

TEST_F(ModelText, TitleContinuesOverALineEnd) {
    int32_t after = 0;
    EXPECT_EQ(read_title("'FIRST \nSECOND' 2\n", after), padded("FIRST SECOND"));
    EXPECT_EQ(after, 2);
}

// Values that are not constants of their kind, and files that end inside a statement.
struct BadCase {
    const char *name;
    const char *text;
    const char *report;  // regular expression on the error report
};

std::ostream &operator<<(std::ostream &out, const BadCase &c) {
    return out << c.name;
}

const BadCase kBadCases[] = {
    {"PointInInteger", "1.5 2 3 4\n5\n",
     "Data format error in file .*\n  line 1, record 1, item 1 \\(a\\): \"1.5\" is not an integer"},
    {"ExponentInInteger", "1 2E1 3 4\n5\n",
     "Data format.*item 2 \\(b\\): \"2E1\" is not an integer"},
    {"LetterInReal", "1 2\n abc 4\n5\n",
     "Data format.*line 2, record 1, item 3 \\(c\\): \"abc\" is not a real"},
    {"TwoPoints", "1 2 1.5.2 4\n5\n", "Data format.*\"1.5.2\" is not a real"},
    {"ExponentWithoutDigits", "1 2 1e 4\n5\n", "Data format.*\"1e\" is not a real"},
    {"SignWrittenApart", "1 2 - 4\n5\n", "Data format.*item 3 \\(c\\): \"-\" is not a real"},
    {"TrailingLetter", "1 2 3 4x\n5\n", "Data format.*item 4 \\(d\\): \"4x\" is not a real"},
    {"TextWhereIntegerIsDue", "'x' 2 3 4\n5\n", "Data format.*\"x\" is a text where an integer"},
    {"IntegerTooLarge", "1 2147483648 3 4\n5\n", "Data format.*is out of the range of an integer"},
    {"RealTooLarge", "1 2 1e39 4\n5\n", "Data format.*\"1e39\" is out of the range of a real"},
    {"ZeroRepeatCount", "0*1 2 3 4\n5\n", "Data format.*\"0\" is not a repeat count"},
    {"ValueTooLong",
     "1 2 3 4\n00000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000005\n",
     "Data format.*record 2, item 1 \\(e\\).*is too long"},
    {"FileEndsInsideStatement", "1 2\n3\n",
     "End of file error in file .*\n  line 2, record 1, item 4 \\(d\\): the file ends inside"},
    {"SecondStatementMissing", "1 2 3 4 5\n", "End of file error.*record 2, item 1 \\(e\\)"},
};

class BadValueTable : public ModelText, public testing::WithParamInterface<BadCase> {};

TEST_P(BadValueTable, StopsWithTheReport) {
    const BadCase &c = GetParam();
    // The report goes to standard output; the death test matches standard error.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            read_two_statements(c.text);
        },
        testing::ExitedWithCode(1), c.report);
}

INSTANTIATE_TEST_SUITE_P(Statements, BadValueTable, testing::ValuesIn(kBadCases), CaseName());

const BadCase kBadTitles[] = {
    {"UnquotedTitle", "CIRCULAR OPENING 1\n",
     "Data format error in file .*record 1, item 1 \\(model_title\\): \"CIRCULAR\" is not a title"},
    {"TextAfterClosingApostrophe", "'A'B 1\n", "Data format.*has text after its closing"},
    {"UnterminatedTitle", "'NO END 1\n2\n", "End of file error.*the file ends inside the title"},
};

class BadTitleTable : public ModelText, public testing::WithParamInterface<BadCase> {};

TEST_P(BadTitleTable, StopsWithTheReport) {
    const BadCase &c = GetParam();
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            int32_t after = 0;
            read_title(c.text, after);
        },
        testing::ExitedWithCode(1), c.report);
}

INSTANTIATE_TEST_SUITE_P(Titles, BadTitleTable, testing::ValuesIn(kBadTitles), CaseName());
}  // namespace
