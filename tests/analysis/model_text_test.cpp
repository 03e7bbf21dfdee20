// model_text_test.cpp: the free-format statement syntax of the model file
#include "analysis/model_text.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "common/error_report.h"
#include "tests/analysis/analysis_support.h"

namespace {
// Items before the first read; an item that keeps its value was left unchanged.
constexpr int32_t kA = -1, kB = -2, kE = -5;
constexpr float kC = -3.0f, kD = -4.0f;

// Two statements: (integer a, integer b, real c, real d) and (integer e).
struct Items {
    // The defaults mark each item as unread, so an empty value or a slash in the text shows up as
    // the default surviving the read.
    int32_t a = kA, b = kB;
    float c = kC, d = kD;
    int32_t e = kE;
};

// A model text and the items it must give; expected holds the k constants where the text supplies
// no value.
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
        model_text_close(text_);
        AnalysisTest::TearDown();
    }
    // Reads `text` as two statements; false at the first fault, which is in text_.
    bool read_statements(const std::string &text, Items &items) {
        if (!model_text_open(text_, write_text_file(path("statements.dat"), text).c_str())) {
            return false;
        }
        statement_begin(text_, "record 1");
        if (!statement_int(text_, "a", items.a) || !statement_int(text_, "b", items.b) ||
            !statement_real(text_, "c", items.c) || !statement_real(text_, "d", items.d) ||
            !statement_end(text_)) {
            return false;
        }
        statement_begin(text_, "record 2");
        return statement_int(text_, "e", items.e) && statement_end(text_);
    }
    // The same, stopping with roka's error report at a fault.
    Items read_two_statements(const std::string &text) {
        Items items;
        if (!read_statements(text, items)) stop_on_model_text_fault(text_);
        return items;
    }
    // The title and an integer after it, in one statement; stops with roka's report at a fault.
    std::string read_title(const std::string &text, int32_t &after) {
        char title[kTitleLength];
        std::fill(title, title + kTitleLength, '#');
        if (!model_text_open(text_, write_text_file(path("title.dat"), text).c_str())) {
            stop_on_model_text_fault(text_);
        }
        statement_begin(text_, "record 1");
        if (!statement_title(text_, "model_title", title) ||
            !statement_int(text_, "after", after) || !statement_end(text_)) {
            stop_on_model_text_fault(text_);
        }
        return std::string(title, kTitleLength);
    }

    ::ModelText text_{};
};

// Commas with nothing between them are empty values: "1,,3.5,," sets a and c and leaves b and d at
// their defaults. A count repeats a value, so "2*7 2*1.5" fills all four items, while "2*" alone
// skips two. In "1 2 5*8." two of the five repeats reach c and d and the rest do not spill into e.
// The byte-order mark is a literal of its own because a hex escape would otherwise take the
// following digit 1 as part of it.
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
    // Zero written with any exponent is zero; the smallest 32-bit reals are kept.
    {"ZerosAndTinyReals", "1 2 0.000E-99 1.5e-45\n5\n", {1, 2, 0.0f, 1.5e-45f, 5}},
    {"LineEndAfterSlashOnEmptyLines", "\n\n1 2 3 4\n\n-5\n", {1, 2, 3.0f, 4.0f, -5}},
    // Line ends of any system, and a UTF-8 byte-order mark, read as the plain file.
    {"CarriageReturnLineEnds", "1 2 3.5 4 99\r5\r", {1, 2, 3.5f, 4.0f, 5}},
    {"CarriageReturnsOnBlankLines", "1\r\r2 3.5\r\n4 99\r\r5", {1, 2, 3.5f, 4.0f, 5}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "1 2 3.5 4 99\n5\n",
     {1, 2, 3.5f, 4.0f, 5}},
};

class SyntaxTable : public ModelText, public testing::WithParamInterface<SyntaxCase> {};

// All five items are compared, so a value that slips by one place or leaks into the second
// statement fails as well.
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

// Fills the stack below the caller with a byte pattern, so that a value the reader leaves
// unset is a large length rather than the zero a fresh stack happens to hold.
[[gnu::noinline]] void dirty_stack() {
    // volatile keeps the compiler from dropping writes that are never read back. Keeping the
    // function out of line puts the array in a frame of its own, in the region that the next call
    // from the same caller will reuse.
    volatile char below[64 * 1024];
    // A 32-bit length made of these bytes would be 0x55555555, about 1.4 billion.
    for (size_t k = 0; k < sizeof below; ++k) below[k] = 0x55;
}

// Items after a slash are given no value: reading them must write nothing anywhere, whatever
// the stack held before (here a pattern that makes any length left unset a huge one).
TEST_F(ModelText, ItemsAfterASlashOnADirtyStack) {
    for (const char *model : {"1/\n5\n", "/\n5\n", "1 2*/\n5\n"}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(model_text_open(text_, write_text_file(path("slash.dat"), model).c_str()));
        Items got;
        statement_begin(text_, "record 1");
        EXPECT_TRUE(statement_int(text_, "a", got.a));
        dirty_stack();
        EXPECT_TRUE(statement_int(text_, "b", got.b));
        dirty_stack();
        EXPECT_TRUE(statement_real(text_, "c", got.c));
        dirty_stack();
        EXPECT_TRUE(statement_real(text_, "d", got.d));
        EXPECT_TRUE(statement_end(text_));
        statement_begin(text_, "record 2");
        EXPECT_TRUE(statement_int(text_, "e", got.e));
        EXPECT_TRUE(statement_end(text_));
        model_text_close(text_);
        EXPECT_EQ(got.b, kB);
        EXPECT_EQ(got.d, kD);
        EXPECT_EQ(got.e, 5);
    }
}

// The text must not be longer than kTitleLength, or the unsigned difference wraps round to a huge
// count of blanks.
std::string padded(const std::string &text) {
    return text + std::string(static_cast<size_t>(kTitleLength) - text.size(), ' ');
}

// Between apostrophes a comma and a run of blanks are plain characters, and a doubled apostrophe
// stands for one. The 7 shows that reading resumes after the closing apostrophe and not at an
// inner one.
TEST_F(ModelText, TitleWithDoubledApostropheCommaAndBlanks) {
    int32_t after = 0;
    EXPECT_EQ(read_title("'IT''S A, B  C' 7\n", after), padded("IT'S A, B  C"));
    EXPECT_EQ(after, 7);
}

// Of 70 + 20 = 90 characters the first 80 stay, which ends the title at K, the tenth letter of the
// tail. The other ten must still be read up to the closing apostrophe, or the 3 would not be
// found.
TEST_F(ModelText, LongTitleIsCutAt80) {
    const std::string long_title(70, 'A');
    const std::string tail = "BCDEFGHIJKLMNOPQRSTU";  // characters 71..90
    int32_t after = 0;
    EXPECT_EQ(read_title("'" + long_title + tail + "',3\n", after), long_title + "BCDEFGHIJK");
    EXPECT_EQ(after, 3);
}

// The leading comma makes the title an empty value, which leaves the array untouched instead of
// blanking it.
TEST_F(ModelText, TitleAfterLeadingCommaStaysAsItWas) {
    int32_t after = 0;
    EXPECT_EQ(read_title(",4\n", after), std::string(kTitleLength, '#'));
    EXPECT_EQ(after, 4);
}

TEST_F(ModelText, TitleContinuesOverALineEnd) {
    for (const char *line_end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(line_end));
        int32_t after = 0;
        const std::string model = std::string("'FIRST ") + line_end + "SECOND' 2" + line_end;
        EXPECT_EQ(read_title(model, after), padded("FIRST SECOND"));
        EXPECT_EQ(after, 2);
        model_text_close(text_);
    }
}

// The three bytes of the mark come before the apostrophe and must be skipped, or the title would
// seem to start without one.
TEST_F(ModelText, TitleAfterAByteOrderMark) {
    int32_t after = 0;
    EXPECT_EQ(read_title("\xEF\xBB\xBF'A TITLE' 2\r\n", after), padded("A TITLE"));
    EXPECT_EQ(after, 2);
}

// Values that are not constants of their kind, and files that end inside a statement.
struct BadCase {
    const char *name;
    std::string text;    // may hold NUL bytes
    const char *report;  // regular expression on the error report
};

std::ostream &operator<<(std::ostream &out, const BadCase &c) {
    return out << c.name;
}

// The limits are those of 32-bit values: 2147483648 is one above the largest integer, 1e39 is
// above the largest real (about 3.4e38) and 1.0E-50 is below the smallest (about 1.4e-45). The
// text with the NUL needs its length of 16, since a plain literal would end there, and it is split
// after \0 because an octal escape would take the zeros that follow. The report spans two lines,
// so ".*" has to match across a line end.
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
    {"RealTooSmall", "1 2 3 1.0E-50\n5\n",
     "Data format.*item 4 \\(d\\): \"1.0E-50\" is out of the range of a real"},
    {"NegativeRealTooSmall", "1 2 -0.000001d-45 4\n5\n",
     "Data format.*item 3 \\(c\\).* is out of the range"},
    {"ZeroRepeatCount", "0*1 2 3 4\n5\n", "Data format.*\"0\" is not a repeat count"},
    {"ValueTooLong",
     "1 2 3 4\n00000000000000000000000000000000000000000000000000000000000000000000"
     "000000000000005\n",
     "Data format.*record 2, item 1 \\(e\\).*is too long"},
    {"FileEndsInsideStatement", "1 2\n3\n",
     "End of file error in file .*\n  line 2, record 1, item 4 \\(d\\): the file ends inside"},
    {"SecondStatementMissing", "1 2 3 4 5\n", "End of file error.*record 2, item 1 \\(e\\)"},
    // A control byte is no part of a constant: "2<NUL>0000." is not 2.
    {"NulInsideReal",
     std::string("1 2 2\0"
                 "0000. 4\n5\n",
                 16),
     "Data format error in file .*\n  line 1, record 1, item 3 \\(c\\): \"2\\?0000\\.\" holds the "
     "control character 0x00"},
    {"EscapeAfterInteger", "1\x1b 2 3 4\n5\n",
     "item 1 \\(a\\): \"1\\?\" holds the control character 0x1B"},
    {"DeleteInsideValue", "1 2 3 4\n\x7f\n",
     "line 2, record 2, item 1 \\(e\\):.* holds the control character 0x7F"},
    {"EndlessBlanks", "1 2" + std::string(20000, ' ') + "3 4\n5\n",
     "Data format.*line 1, record 1, item 3 \\(c\\): the line is longer than 10000 characters"},
    {"EndlessRemark", "1 2 3 4 " + std::string(20000, 'r') + "\n5\n",
     "Data format.*line 1, record 1, item 4 \\(d\\): the line is longer than 10000"},
    {"HalfAByteOrderMark",
     "\xEF\xBB"
     "1 2 3 4\n5\n",
     "Data format.*item 1 \\(a\\).* is not an integer"},
};

class BadValueTable : public ModelText, public testing::WithParamInterface<BadCase> {};

// EXPECT_EXIT runs the block in a child process, so neither the redirected output nor the exit
// with status 1 touches the test program itself.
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

// Since a title runs on over line ends, a missing closing apostrophe is noticed only at the end of
// the file. An overlong title that is closed is cut, but 200000 characters without a close are an
// error, and the report quotes only the first 12. The literal with \x01 is split because B is a
// hex digit and would join the escape.
const BadCase kBadTitles[] = {
    {"UnquotedTitle", "CIRCULAR OPENING 1\n",
     "Data format error in file .*record 1, item 1 \\(model_title\\): \"CIRCULAR\" is not a title"},
    {"TextAfterClosingApostrophe", "'A'B 1\n", "Data format.*has text after its closing"},
    {"UnterminatedTitle", "'NO END 1\n2\n", "End of file error.*the file ends inside the title"},
    {"ControlCharacterInTitle",
     "'A\x01"
     "B' 1\n",
     "item 1 \\(model_title\\): \"A\\?B\" holds the control"},
    {"EndlessTitle", "'" + std::string(200000, 'A'),
     "Data format.*item 1 \\(model_title\\): \"AAAAAAAAAAAA...\" is too long"},
};

class BadTitleTable : public ModelText, public testing::WithParamInterface<BadCase> {};

TEST_P(BadTitleTable, StopsWithTheReport) {
    const BadCase &c = GetParam();
    // The title report goes to standard output too, hence the same redirection as in
    // BadValueTable. The child exits inside read_title, so after is never looked at.
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            int32_t after = 0;
            read_title(c.text, after);
        },
        testing::ExitedWithCode(1), c.report);
}

INSTANTIATE_TEST_SUITE_P(Titles, BadTitleTable, testing::ValuesIn(kBadTitles), CaseName());

// A value that fails on the line its statement ran on to is blamed on that statement already,
// before the statement has ended.
TEST_F(ModelText, RunOnHintIsThereWhenTheRunOnValueFails) {
    Items items;
    EXPECT_FALSE(read_statements("1 2\nabc 4\n5\n", items));
    char hint[160];
    ASSERT_TRUE(statement_run_on_hint(text_, hint, sizeof hint));
    EXPECT_STREQ(hint, "record 1 (line 1) took its last value from line 2: a value missing there?");
}

// The first fault is the one kept: the items after it read nothing and leave their values, and
// what they would have found wrong does not replace it.
TEST_F(ModelText, FirstFaultStopsTheReading) {
    for (const char *model : {"1 x 3 4\n5\n", "1 2 3 4\n" /* record 2 missing */}) {
        SCOPED_TRACE(model);
        ASSERT_TRUE(model_text_open(text_, write_text_file(path("fault.dat"), model).c_str()));
        Items got;
        statement_begin(text_, "record 1");
        EXPECT_TRUE(statement_int(text_, "a", got.a));
        const bool b_read = statement_int(text_, "b", got.b);
        const bool rest_read = statement_real(text_, "c", got.c) &&
                               statement_real(text_, "d", got.d) && statement_end(text_);
        statement_begin(text_, "record 2");
        const bool e_read = statement_int(text_, "e", got.e) && statement_end(text_);
        EXPECT_EQ(got.a, 1);
        EXPECT_EQ(got.e, kE);
        EXPECT_TRUE(text_.failed);
        if (!b_read) {
            EXPECT_FALSE(rest_read);
            EXPECT_FALSE(e_read);
            EXPECT_EQ(got.b, kB);
            EXPECT_EQ(got.c, kC);
            EXPECT_EQ(text_.fault.code, kErrorDataFormat);
            EXPECT_STREQ(text_.fault.detail, "record 1, item 2 (b): \"x\" is not an integer");
        } else {
            EXPECT_TRUE(rest_read);
            EXPECT_FALSE(e_read);
            EXPECT_EQ(text_.fault.code, kErrorEndOfFile);
            EXPECT_EQ(text_.fault.line, 1);
        }
        model_text_close(text_);
    }
}

// A stream without any separator stops the reader at the item limit instead of being read
// for ever; the alarm ends the test if it is not.
TEST_F(ModelText, EndlessValueStopsAtTheItemLimit) {
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);
            alarm(10);
            int32_t value = 0;
            if (!model_text_open(text_, "/dev/zero")) stop_on_model_text_fault(text_);
            statement_begin(text_, "record 1");
            if (!statement_int(text_, "a", value)) stop_on_model_text_fault(text_);
        },
        testing::ExitedWithCode(1),
        "Data format error in file /dev/zero\n  line 1, record 1, item 1 \\(a\\): "
        "\"\\?{12}\\.\\.\\.\" is too long");
}
}  // namespace
