// roka_run_test.cpp: whole runs of the roka program: console, result file, dialogue, refusals
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "tests/analysis/analysis_support.h"
#include "tests/support/result_files.h"

namespace {
// A model of one element and a single pass, for the runs where only the frame matters.
const char *const kOneElement =
    "'ONE ELEMENT' 1 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n"
    "1 0. 0. 2. 0. 0. 0. 0.\n0 /\n";

// The tests below share the folder handling of AnalysisTest under a suite name of their own, and
// the table fixtures further down derive from this class to get the same.
class RokaProgram : public AnalysisTest {};

// An ASSERT in a helper returns from the helper alone, not from the test that called it. The size
// check therefore protects the indexing here, while the caller goes on with whatever lines it has.
void expect_banner(const std::vector<std::string> &lines) {
    ASSERT_GE(lines.size(), 4u);
    const std::string hyphens(43, '-');
    EXPECT_EQ(lines[0], hyphens);
    EXPECT_EQ(lines[1].size(), 43u);
    // The version is looked for anywhere in the line, so the wording around it may change as long
    // as the line stays 43 characters wide.
    EXPECT_NE(lines[1].find("1.2"), std::string::npos);
    EXPECT_EQ(lines[2].size(), 43u);
    EXPECT_EQ(lines[3], hyphens);
}

// The console of a run after the banner: the title echo's two lines included.
std::vector<std::string> after_banner(const std::string &console) {
    std::vector<std::string> lines = lines_of(console);
    expect_banner(lines);
    // A console of fewer than four lines has already failed in expect_banner, but execution still
    // arrives here. Skipping nothing in that case keeps the range valid, and the caller's
    // comparison then shows the short console as it was.
    return std::vector<std::string>(lines.begin() + (lines.size() >= 4 ? 4 : 0), lines.end());
}

// The program pads the echoed title to 79 columns, so an exact comparison needs the trailing
// spaces: the 35 characters of the worked example's title are followed by 44. A title may have at
// most 79 characters, since the subtraction is unsigned and would wrap to a huge count.
std::string title_line(const std::string &title) {
    return title + std::string(79 - title.size(), ' ');
}

// The number is right-aligned in 13 columns: pass 0 is preceded by 12 spaces and pass 24 by 11.
std::string pass_line(int pass) {
    char line[64];
    std::snprintf(line, sizeof line, "Processing pass%13d", pass);
    return line;
}

TEST_F(RokaProgram, WorkedExampleConsoleAndResultFile) {
    write_text_file(path("model.dat"), kWorkedExample);
    const RokaRun run = run_roka(dir_, "model.dat result.res");
    EXPECT_EQ(run.exit_status, 0);
    std::vector<std::string> expected = {title_line("CIRCULAR OPENING IN A UNIFORM FIELD"), " ",
                                         "Data input complete"};
    // The last pass is included, and pass 0 is the one computed before any point is moved, so a
    // last pass of 4 gives five lines.
    for (int pass = 0; pass <= 4; ++pass) expected.push_back(pass_line(pass));
    expected.push_back("Processing phase complete");
    EXPECT_EQ(after_banner(run.console), expected);
    // The other expected lines come from pass_line itself; this literal pins its column width
    // independently.
    EXPECT_EQ(pass_line(0), "Processing pass            0");

    const std::vector<uint8_t> bytes = file_bytes(path("result.res"));
    // The size is asserted, not just expected, because the range of 12 bytes and the call of
    // back() below need a file that is long enough.
    ASSERT_EQ(bytes.size(), 4696u);
    const std::vector<uint8_t> start = {0x4B, 0x08, 0x04, 0, 0, 0, 0x18, 0, 0, 0, 0x08, 0x81};
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 12), start);
    EXPECT_EQ(bytes.back(), 0x82);
}

// Every pass record holds the points moved k steps along the normals from the midpoints.
// The worked example saved by other systems' editors: the same console and the same result.
TEST_F(RokaProgram, LineEndsAndByteOrderMarkReadAsThePlainFile) {
    // The plain file is run first, and its console and result are the reference for the six
    // variants below. The last line end combined with the empty start reproduces the plain file,
    // which also shows that a repeated run gives identical bytes.
    write_text_file(path("model.dat"), kWorkedExample);
    const RokaRun plain = run_roka(dir_, "model.dat plain.res");
    ASSERT_EQ(plain.exit_status, 0) << plain.console;
    const std::vector<uint8_t> expected = file_bytes(path("plain.res"));
    for (const char *line_end : {"\r", "\r\n", "\n"}) {
        for (const char *start : {"", "\xEF\xBB\xBF"}) {
            // PrintToString writes the control characters as escapes, so a failure names its
            // variant legibly.
            SCOPED_TRACE(testing::PrintToString(std::string(start) + line_end));
            std::string model = start;
            for (const char *c = kWorkedExample; *c != '\0'; ++c) {
                // Only the newlines are exchanged; each other character is copied, and the byte
                // order mark stands once, before the first line.
                model += *c == '\n' ? std::string(line_end) : std::string(1, *c);
            }
            write_text_file(path("model.dat"), model);
            // Without this, a run that wrote no result would be compared with the file left by the
            // previous variant and could pass.
            std::remove(path("result.res").c_str());
            const RokaRun run = run_roka(dir_, "model.dat result.res");
            EXPECT_EQ(run.exit_status, 0);
            EXPECT_EQ(run.console, plain.console);
            EXPECT_EQ(file_bytes(path("result.res")), expected);
        }
    }
}

// More points than zorplot holds: one warning line naming the last pass it can show.
TEST_F(RokaProgram, WarnsWhenZorplotCannotShowEveryPass) {
    // The two values lie on either side of the limit. With 24 elements, last pass 24 gives 25 * 24
    // = 600 points, which just fit, and last pass 25 gives 26 * 24 = 624. The last pass that can
    // be shown is 600 / 24 - 1 = 24.
    for (const int last_pass : {24, 25}) {
        SCOPED_TRACE(last_pass);
        std::string model = kWorkedExample;
        // The search text takes in the item before and the space after, so that the 4 of the last
        // pass is found and not another 4. The replacement puts the space back, which keeps the
        // next item separate.
        model.replace(model.find("20 4 "), 5, "20 " + std::to_string(last_pass) + " ");
        write_text_file(path("model.dat"), model);
        const RokaRun run = run_roka(dir_, "model.dat result.res");
        EXPECT_EQ(run.exit_status, 0);
        const std::string warning =
            "Warning: the result file will hold 624 result points, more than the 600 that zorplot "
            "shows; with 24 elements zorplot can show passes 0 to 24\n";
        // The bare word is searched for, so at 24 passes a warning in any wording fails the test;
        // the full text is checked only where it is due.
        const bool warned = run.console.find("Warning") != std::string::npos;
        EXPECT_EQ(warned, last_pass == 25) << run.console;
        if (last_pass == 25) {
            EXPECT_NE(run.console.find(warning), std::string::npos) << run.console;
        }
        // The warning must not shorten the run: the last pass is still computed. Eleven spaces and
        // two digits fill the 13 columns of the pass number.
        EXPECT_NE(
            run.console.find("Processing pass" + std::string(11, ' ') + std::to_string(last_pass)),
            std::string::npos);
    }
}

// The result file is written by the roka program, while the expected values come from reading the
// same model into this process's arrays. The comparison thus joins two separate computations of
// the geometry.
TEST_F(RokaProgram, RecordsHoldTheElementsAndThePointsOfEveryPass) {
    write_text_file(path("model.dat"), kWorkedExample);
    ASSERT_EQ(run_roka(dir_, "model.dat result.res").exit_status, 0);
    ResultModel back;
    ASSERT_TRUE(read_result_file(path("result.res"), back));
    // This fills the global model arrays with the elements and the starting points of pass 0, from
    // which the later passes are worked out below.
    read_model_file(path("model.dat"));
    ASSERT_EQ(back.last_pass, 4);
    ASSERT_EQ(back.element_count, 24);
    // The three sizes are asserted because the loops index by them: five passes of 24 points make
    // 120 entries.
    ASSERT_EQ(back.points.size(), 5u * 24);
    EXPECT_EQ(file_bytes(path("result.res")).back(), 0x82);
    for (int32_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i + 1);
        // Lengths and normals are stored as the reals they are, so they must match exactly; the
        // positions below are recalculated here and get a tolerance.
        EXPECT_EQ(back.elem_len[i], model.elem_len[i]);
        EXPECT_EQ(back.norm_y[i], model.norm_y[i]);
        EXPECT_EQ(back.norm_x[i], model.norm_x[i]);
        for (int32_t k = 0; k <= 4; ++k) {
            // Points lie pass after pass in one flat list. For pass 2 and i = 3 the index is 2 *
            // 24 + 3 = 51, and the expected x is the starting x plus twice the x component of the
            // normal.
            const PointValues &p = back.points[k * 24 + i];
            EXPECT_NEAR(p.point_x, model.point_x[i] + k * 1.0f * model.norm_x[i], 1e-5f);
            EXPECT_NEAR(p.point_y, model.point_y[i] + k * 1.0f * model.norm_y[i], 1e-5f);
        }
    }
}

TEST_F(RokaProgram, NoStrengthLeavesRatiosAndAnglesZeroInEveryPass) {
    // This local string hides the global arrays of the same name for the whole test.
    std::string model = kWorkedExample;
    // The three items are ucs, hb_m and hb_s. A ucs of zero is accepted and means that no strength
    // is given, whereas a negative one is refused, as the refusal table shows.
    model.replace(model.find("100. 10. 1."), 11, "0. 10. 1.");
    write_text_file(path("model.dat"), model);
    ASSERT_EQ(run_roka(dir_, "model.dat result.res").exit_status, 0);
    ResultModel back;
    ASSERT_TRUE(read_result_file(path("result.res"), back));
    // An empty list would let the loop below pass without checking anything.
    ASSERT_EQ(back.points.size(), 5u * 24);
    for (const PointValues &p : back.points) {
        EXPECT_EQ(p.strength_ratio, 0.0f);
        EXPECT_EQ(p.fail_angle, 0.0f);
    }
}

// Exact framing of small files; offsets count from 0.
struct FrameCase {
    const char *name;
    const char *model;
    // Size of the whole file in bytes, compared before any single byte is looked at.
    size_t size;
    // Pairs of offset and expected value. A case may list just the bytes that frame its records,
    // but each offset must be below size.
    std::vector<std::pair<size_t, uint8_t>> bytes;
};

// GoogleTest prints a parameter with this operator in its messages; without it, the struct would
// appear as a dump of raw bytes.
std::ostream &operator<<(std::ostream &out, const FrameCase &c) {
    return out << c.name;
}

// The sizes follow from the records. One element in one pass has 12 bytes of element values and 36
// of point values (nine 4-byte reals), each with a length byte before and after: 11 + 14 + 38 + 1
// = 64. Without elements the records are empty but keep their two length bytes: 11 + 2 + 3 * 2 + 1
// = 20. In the split record both blocks carry their own pair: 11 + 50 + 130 + 18 + 1 = 210.
const FrameCase kFrameCases[] = {
    {"NoElementsThreePasses",
     "'EMPTY' 1 0 0 0 20 2 1. 20000. 0.25 0. 0. 0.\n10. 20.\n0 0 0. 0.\n",
     20,
     {{0, 0x4B}, {1, 0x08}, {2, 2},  {3, 0},     {4, 0},  {5, 0},    {6, 0},
      {7, 0},    {8, 0},    {9, 0},  {10, 0x08}, {11, 0}, {12, 0},   {13, 0},
      {14, 0},   {15, 0},   {16, 0}, {17, 0},    {18, 0}, {19, 0x82}}},
    {"OneElementOnePass",
     kOneElement,
     64,
     {{0, 0x4B},
      {1, 0x08},
      {2, 0},
      {6, 1},
      {10, 0x08},
      {11, 0x0C},
      {24, 0x0C},
      {25, 0x24},
      {62, 0x24},
      {63, 0x82}}},
    // Record C of 144 bytes: a full block, then the 16 bytes of point 4's last four values.
    {"FourElementsSplitRecord",
     "'FOUR' 1 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n4 0. 0. 4. 0. 0. 0. 0.\n0 /\n",
     210,
     {{11, 0x30}, {60, 0x30}, {61, 0x81}, {190, 0x81}, {191, 0x10}, {208, 0x10}, {209, 0x82}}},
};

// WithParamInterface adds the parameter alone. TestWithParam would bring in testing::Test a second
// time, beside the one inherited through RokaProgram.
class FrameTable : public RokaProgram, public testing::WithParamInterface<FrameCase> {};

TEST_P(FrameTable, ExactBytes) {
    const FrameCase &c = GetParam();
    write_text_file(path("model.dat"), c.model);
    ASSERT_EQ(run_roka(dir_, "model.dat result.res").exit_status, 0);
    const std::vector<uint8_t> bytes = file_bytes(path("result.res"));
    // Asserted so that the offsets of the table stay inside the vector.
    ASSERT_EQ(bytes.size(), c.size);
    for (const auto &[offset, value] : c.bytes) {
        EXPECT_EQ(bytes[offset], value) << "offset " << offset;
    }
}

INSTANTIATE_TEST_SUITE_P(ResultFile, FrameTable, testing::ValuesIn(kFrameCases), CaseName());

// How the two files are named: command line, replies, and the lines the dialogue writes.
struct DialogueCase {
    const char *name;
    const char *arguments;
    // Text given to the program as its standard input; when it is used up, a further prompt meets
    // the end of the input.
    const char *replies;
    std::vector<std::string> before_title;   // after the banner
    std::vector<std::string> before_passes;  // after "Data input complete"
};

std::ostream &operator<<(std::ostream &out, const DialogueCase &c) {
    return out << c.name;
}

// Must stay above kDialogueCases: objects of one source file are initialised in the order of their
// definitions, and the table copies this string.
const std::string kNotice = "File name missing or blank - Please enter name";

// The model name is asked for with a notice before anything is read, the result name without one
// and only after the model is in. A second name in the reply for unit 1 serves for unit 7, so that
// prompt is left out. In the last case the leading comma leaves the first name blank, and the
// reply then supplies both names, replacing the model.dat that stood second on the command line.
const DialogueCase kDialogueCases[] = {
    {"BothNamesOnTheCommandLine", "model.dat result.res", "", {}, {}},
    {"CommaBetweenNames", "model.dat,result.res", "", {}, {}},
    {"NoArguments", "", "model.dat\nresult.res\n", {kNotice, "UNIT 1? "}, {"UNIT 7? "}},
    {"OneNameOnTheCommandLine", "model.dat", "result.res\n", {}, {"UNIT 7? "}},
    {"TwoNamesInOneReply", "", "model.dat result.res\n", {kNotice, "UNIT 1? "}, {}},
    {"TwoNamesWithCommaInOneReply", "", "model.dat,result.res\r\n", {kNotice, "UNIT 1? "}, {}},
    {"EmptyReplyAsksAgain",
     "",
     "\nmodel.dat\nresult.res\n",
     {kNotice, "UNIT 1? ", kNotice, "UNIT 1? "},
     {"UNIT 7? "}},
    {"CommaBeforeAnyName", ",model.dat", "model.dat result.res\n", {kNotice, "UNIT 1? "}, {}},
};

class DialogueTable : public RokaProgram, public testing::WithParamInterface<DialogueCase> {};

TEST_P(DialogueTable, ConsoleLinesAndFiles) {
    const DialogueCase &c = GetParam();
    write_text_file(path("model.dat"), kOneElement);
    const RokaRun run = run_roka(dir_, c.arguments, c.replies);
    EXPECT_EQ(run.exit_status, 0);
    // The order of the lines is part of the check: prompts for unit 1 precede the title, and those
    // for unit 7 fall between the end of input and the first pass.
    std::vector<std::string> expected = c.before_title;
    expected.push_back(title_line("ONE ELEMENT"));
    expected.push_back(" ");
    expected.push_back("Data input complete");
    expected.insert(expected.end(), c.before_passes.begin(), c.before_passes.end());
    expected.push_back(pass_line(0));
    expected.push_back("Processing phase complete");
    EXPECT_EQ(after_banner(run.console), expected);
    // The console does not show where the result went. A complete file under this name proves that
    // the second name was taken from the right place.
    EXPECT_EQ(file_bytes(path("result.res")).size(), 64u);
}

INSTANTIATE_TEST_SUITE_P(FileNames, DialogueTable, testing::ValuesIn(kDialogueCases), CaseName());

// A model the program refuses: the worked example with one piece of text replaced.
struct RefusalCase {
    const char *name;
    // Has to occur in the worked example; where it occurs more than once, the first place is
    // changed.
    const char *find;
    const char *replace;
    // Characters such as brackets, the question mark and the plus sign need a backslash here. The
    // text may be a fragment of the report, since it is searched for and not matched as a whole.
    const char *report;  // regular expression on the console
};

std::ostream &operator<<(std::ostream &out, const RefusalCase &c) {
    return out << c.name;
}

// Several cases sit close to a limit: 12 + 39 = 51 elements against 50, or load element 25 where
// two segments of 12 make 24. Others test the range of 32-bit reals. 1.0E-50 would round to a
// strength of zero, which has a meaning of its own, so it is refused as text. Ends at -3e38 and
// 3e38 can each be stored, but their distance of 6e38 cannot. Ends 1e-44 apart differ, so they are
// not reported as coincident, yet give elements of length 0.
const RefusalCase kRefusals[] = {
    {"BadConstant", "20000.", "2O000.",
     "Data format error in file model.dat\n  line 2, record 1, item 9 \\(youngs_modulus\\): "
     "\"2O000.\""},
    {"FileEndsInRecord4", "0 0 0. 0.\n", "0 0\n",
     "End of file error in file model.dat\n  line 7, record 4 no. 2, item 3 \\(press_x\\)"},
    {"FewerSegmentsThanCounted", "12  0. 0. 180. 360.  5. 1. 0.\n1 24 0.5 0.5\n0 0 0. 0.\n", "",
     "End of file error in file model.dat\n  line 4, record 3 no. 2, item 1 \\(seg_count\\)"},
    {"NegativeSegmentTotal", "1 2 0 0 20 4", "1 -2 0 0 20 4",
     "Model value error in file model.dat\n  line 2, record 1, item 3 \\(segment_total\\): -2 is "
     "negative"},
    {"XSymmetryCode", "1 2 0 0 20 4", "1 2 2 0 20 4",
     "item 4 \\(x_axis_symmetry\\): code 2 is not 0 or 1"},
    {"YSymmetryCode", "1 2 0 0 20 4", "1 2 0 -2 20 4",
     "item 5 \\(y_axis_symmetry\\): code -2 is not -1, 0 or 1"},
    {"NegativeLastPass", "1 2 0 0 20 4", "1 2 0 0 20 -1", "item 7 \\(last_pass\\): -1 is negative"},
    {"EndlessLastPass", "1 2 0 0 20 4", "1 2 0 0 20 2147483647",
     "Model value error in file model.dat\n  line 2, record 1, item 7 \\(last_pass\\): 2147483647 "
     "is above 1000"},
    {"EndlessSolverSweeps", "1 2 0 0 20 4", "1 2 0 0 2147483647 4",
     "item 6 \\(solver_sweeps\\): 2147483647 is above 100000"},
    {"StrengthUnderflows", "100. 10. 1.", "1.0E-50 10. 1.",
     "Data format error in file model.dat\n  line 2, record 1, item 11 \\(ucs\\): \"1.0E-50\" is "
     "out"},
    {"ZeroYoungsModulus", "20000.", "0.", "item 9 \\(youngs_modulus\\): 0 is not above 0"},
    {"TinyYoungsModulus", "20000.", "1e-44", "item 9 \\(youngs_modulus\\): .* is too small"},
    {"PoissonAboveHalf", "0.25", "0.6", "item 10 \\(poisson_ratio\\): 0.6 is not in \\(-1, 0.5\\]"},
    {"PoissonMinusOne", "0.25", "-1.", "item 10 \\(poisson_ratio\\): -1 is not in"},
    {"NegativeStrength", "100. 10. 1.", "-100. 10. 1.", "item 11 \\(ucs\\): -100 is negative"},
    {"ZeroHoekBrownM", "100. 10. 1.", "100. 0. 1.", "item 12 \\(hb_m\\): 0 is not above 0"},
    {"NegativeHoekBrownS", "100. 10. 1.", "100. 10. -1.", "item 13 \\(hb_s\\): -1 is negative"},
    {"NoElementsInSegment", "12  0. 0.   0. 180.", "0  0. 0.   0. 180.",
     "line 4, record 3 no. 1, item 1 \\(seg_count\\): 0 is below 1"},
    {"MoreThanFiftyElements", "12  0. 0. 180. 360.", "39  0. 0. 180. 360.",
     "line 5, record 3 no. 2, item 1 \\(seg_count\\): 12 \\+ 39 elements exceed 50"},
    {"EqualBearings", "0. 180.  5.", "90. 90.  5.",
     "item 5 \\(seg_v4\\): 90 equals the start bearing"},
    {"FullTurn", "0. 180.  5.", "0. 360.  5.", "item 5 \\(seg_v4\\): 360 makes a full turn"},
    {"FullTurnDecreasing", "0. 180.  5.", "180. -190.  5.",
     "item 5 \\(seg_v4\\): -190 makes a full turn"},
    {"NegativeSemiAxis", "0. 180.  5. 1.", "0. 180.  -5. 1.",
     "item 6 \\(seg_radius\\): -5 is negative"},
    {"NegativeRatio", "0. 180.  5. 1.", "0. 180.  5. -1.",
     "item 7 \\(seg_ratio\\): -1 is negative"},
    {"CoincidentEnds", "12  0. 0.   0. 180.  5. 1. 0.", "12  1. 1.   1. 1.  0. 0. 0.",
     "line 4, record 3 no. 1: the straight segment's ends coincide"},
    {"ZeroLengthElements", "12  0. 0.   0. 180.  5. 1. 0.", "12  0. 0.   1e-44 0.  0. 0. 0.",
     "line 4, record 3 no. 1: element 1 has length 0"},
    {"InfiniteLengthElements", "12  0. 0.   0. 180.  5. 1. 0.", "12  -3e38 0.   3e38 0.  0. 0. 0.",
     "line 4, record 3 no. 1: element 1 is too long for 32-bit reals"},
    {"LoadElementAboveN", "1 24 0.5", "1 25 0.5",
     "line 6, record 4 no. 1, item 2 \\(load_last\\): element 25 is outside 1..24"},
    {"LoadElementBelowOne", "1 24 0.5", "-1 24 0.5",
     "item 1 \\(load_first\\): element -1 is outside 1..24"},
};

class RefusalTable : public RokaProgram, public testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTable, ReportsAndLeavesNoResultFile) {
    const RefusalCase &c = GetParam();
    std::string model = kWorkedExample;
    const size_t at = model.find(c.find);
    // If the worked example is edited and no longer holds the text, the case stops here with a
    // clear cause instead of an exception from replace.
    ASSERT_NE(at, std::string::npos);
    model.replace(at, std::strlen(c.find), c.replace);
    write_text_file(path("model.dat"), model);
    const RokaRun run = run_roka(dir_, "model.dat result.res");
    EXPECT_NE(run.exit_status, 0);
    // A dot does not match a line end in these expressions, so [\s\S]* is used to reach from the
    // first line of the report to details on later lines.
    EXPECT_TRUE(
        std::regex_search(run.console, std::regex(std::string("\\? Error: [\\s\\S]*") + c.report)))
        << run.console;
    // Each refusal has to finish with its error code as the last line of the console, whatever the
    // code is.
    EXPECT_TRUE(std::regex_search(run.console, std::regex("\n  Error Code +[0-9]+\n$")))
        << run.console;
    EXPECT_FALSE(file_exists(path("result.res")));
}

INSTANTIATE_TEST_SUITE_P(Models, RefusalTable, testing::ValuesIn(kRefusals), CaseName());

// Failures of the files themselves; the console ends with the report.
struct FileFailureCase {
    const char *name;
    const char *arguments;
    const char *replies;
    // Regular expression on the console. Where it starts with "Data input complete", it also fixes
    // the order: the model was read in full before the result file was tried.
    const char *report;
};

std::ostream &operator<<(std::ostream &out, const FileFailureCase &c) {
    return out << c.name;
}

// The files fail at different steps. A directory can be opened but not read, hence a read error,
// and /dev/full opens but takes no data, hence a write error. The model file is named with a
// leading ./ for the result, so comparing the two names as text would not be enough to recognise
// it.
const FileFailureCase kFileFailures[] = {
    {"MissingModelFile", "missing.dat result.res", "",
     "\\? Error: File not found error in file missing.dat\n"},
    {"ModelFileIsADirectory", ". result.res", "", "\\? Error: Read error in file \\.\n"},
    {"ResultFolderMissing", "model.dat nowhere/result.res", "",
     "Data input complete\n\\? Error: Open error in file nowhere/result.res\n"},
    {"ResultDeviceFull", "model.dat /dev/full", "", "\\? Error: Write error in file /dev/full\n"},
    {"ResultFileIsTheModelFile", "model.dat ./model.dat", "",
     "Data input complete\n\\? Error: Open error in file \\./model.dat\n  this is the model file"},
    {"NoReplyToThePrompt", "model.dat", "",
     "UNIT 7\\? \n\\? Error: End of file error in file standard input"},
};

class FileFailureTable : public RokaProgram, public testing::WithParamInterface<FileFailureCase> {};

TEST_P(FileFailureTable, ReportsAndStops) {
    const FileFailureCase &c = GetParam();
    write_text_file(path("model.dat"), kOneElement);
    const RokaRun run = run_roka(dir_, c.arguments, c.replies);
    EXPECT_NE(run.exit_status, 0);
    EXPECT_TRUE(std::regex_search(run.console, std::regex(c.report))) << run.console;
    // The model has a single pass, so even the failed write to /dev/full must be reported before
    // the line of pass 0 appears.
    EXPECT_EQ(run.console.find("Processing pass"), std::string::npos);
    EXPECT_FALSE(file_exists(path("result.res")));
}

INSTANTIATE_TEST_SUITE_P(Files, FileFailureTable, testing::ValuesIn(kFileFailures), CaseName());

// A reply that never ends (zero bytes, no line end) is refused once it passes the limit; the
// guard only keeps a hanging run from stalling the tests.
TEST_F(RokaProgram, EndlessReplyIsRefusedAtTheLimit) {
    write_text_file(path("model.dat"), kOneElement);
    // Without arguments the endless input answers the prompt for unit 1; with the model named, it
    // answers the one for unit 7.
    for (const char *arguments : {"", "model.dat"}) {
        SCOPED_TRACE(arguments);
        const RokaRun run = run_roka_reading(dir_, arguments, "/dev/zero", 60);
        EXPECT_EQ(run.exit_status, 1);
        const std::string unit = arguments[0] == '\0' ? "1" : "7";
        const std::string report = "UNIT " + unit +
                                   "? \n? Error: Read error in file standard input\n"
                                   "  the reply to the prompt for unit " +
                                   unit + " is longer than 10000 characters\n  Error Code   12\n";
        // A shorter console would make the unsigned difference below wrap, and substr would throw
        // instead of showing the console.
        ASSERT_GE(run.console.size(), report.size()) << run.console;
        // Only the tail is compared, because what precedes it differs: the second run has already
        // echoed the title and read the model.
        EXPECT_EQ(run.console.substr(run.console.size() - report.size()), report);
        EXPECT_FALSE(file_exists(path("result.res")));
    }
}

// The failure table checks the report for this mistake; here it is the content of the model that
// counts, since opening it for writing could already have emptied it.
TEST_F(RokaProgram, ResultFileNamedLikeTheModelFileLeavesTheModelIntact) {
    write_text_file(path("model.dat"), kOneElement);
    ASSERT_NE(run_roka(dir_, "model.dat model.dat").exit_status, 0);
    const std::vector<uint8_t> bytes = file_bytes(path("model.dat"));
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), std::string(kOneElement));
}
}  // namespace
