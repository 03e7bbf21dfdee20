// card_model_test.cpp: card model files read into run-time storage, against roka's own reading
#include "analysis/card_model.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/field_loads.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "tests/analysis/analysis_support.h"
#include "tests/support/card_models.h"

namespace {
// Far more than roka holds; the tests' models stay below it.
constexpr int32_t kLargeCapacity = 100000;

class CardModelTest : public AnalysisTest {
  protected:
    // Reads `text` as a card model, keeping the reader's console lines out of the log.
    CardModel read_card_text(const std::string &text, int32_t capacity = kLargeCapacity) {
        CardModel card;
        const Status status = read_card_status(text, capacity, &card);
        EXPECT_TRUE(status.ok()) << status.message();
        return card;
    }
    Status read_card_status(const std::string &text, int32_t capacity, CardModel *card) {
        testing::internal::CaptureStdout();
        const Status status =
            read_card_model(write_text_file(path("card.dat"), text), capacity, card);
        testing::internal::GetCapturedStdout();
        return status;
    }
};

std::vector<std::string> example_files() {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".dat") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool same_bits(const float *a, const float *b, size_t count) {
    return std::memcmp(a, b, count * sizeof(float)) == 0;
}

// The largest difference between the 64-bit ends and roka's 32-bit ones.
double largest_difference(const std::vector<double> &wide, const float *roka, size_t count) {
    double largest = 0.0;
    for (size_t i = 0; i < count; ++i) largest = std::fmax(largest, std::fabs(wide[i] - roka[i]));
    return largest;
}

TEST_F(CardModelTest, ThousandsOfElementsGoToRunTimeStorage) {
    constexpr int32_t kOpenings = 40, kPerHalf = 50, kPerOpening = 2 * kPerHalf;
    const RingModel rings = ring_model(kOpenings, kPerHalf);
    testing::internal::CaptureStderr();
    const CardModel card = read_card_text(rings.text);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // every opening the right way round

    const size_t count = kOpenings * kPerOpening;
    ASSERT_EQ(card.start_x.size(), count);
    ASSERT_EQ(card.start_y.size(), count);
    ASSERT_EQ(card.end_x.size(), count);
    ASSERT_EQ(card.end_y.size(), count);
    ASSERT_EQ(card.element_segment.size(), count);
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(i + 1);
        // Opening k: centre (4 (k % 7), 4 (k / 7)) on the 7-wide lattice, radius 1.
        const int32_t k = static_cast<int32_t>(i) / kPerOpening;
        const double cx = 4.0 * (k % 7), cy = 4.0 * (k / 7);
        ASSERT_EQ(card.element_segment[i], static_cast<int32_t>(i) / kPerHalf + 1);
        ASSERT_NEAR(std::hypot(card.start_x[i] - cx, card.start_y[i] - cy), 1.0, 1e-14);
        // Each element ends where the next of its opening starts: on its own segment and where
        // the two halves meet at bearing 180 to the bit; where the opening closes, bearing 360
        // against 0, to a rounding of the angle.
        const size_t next = (i + 1) % kPerOpening == 0 ? i + 1 - kPerOpening : i + 1;
        if (next != i + 1) {
            ASSERT_NEAR(card.end_x[i], card.start_x[next], 1e-14);
            ASSERT_NEAR(card.end_y[i], card.start_y[next], 1e-14);
        } else {
            ASSERT_EQ(card.end_x[i], card.start_x[next]);
            ASSERT_EQ(card.end_y[i], card.start_y[next]);
        }
    }
    ASSERT_EQ(card.applied_stresses.size(), rings.applied.size());
    for (size_t r = 0; r < rings.applied.size(); ++r) {
        SCOPED_TRACE(r + 1);
        EXPECT_EQ(card.applied_stresses[r].first, rings.applied[r].first);
        EXPECT_EQ(card.applied_stresses[r].last, rings.applied[r].last);
        EXPECT_EQ(card.applied_stresses[r].press_x, rings.applied[r].press_x);
        EXPECT_EQ(card.applied_stresses[r].press_y, rings.applied[r].press_y);
    }
    EXPECT_EQ(card.title, "RINGS");
    EXPECT_EQ(card.field_stress_mode, 1);
    EXPECT_EQ(card.uniform_sxx, 10.0f);
    EXPECT_EQ(card.uniform_syy, 20.0f);
    EXPECT_EQ(card.solver_sweeps, 20);
    EXPECT_EQ(card.last_pass, 0);
    EXPECT_EQ(card.pass_step, 1.0f);
    EXPECT_EQ(card.youngs_modulus, 20000.0f);
    EXPECT_EQ(card.poisson_ratio, 0.25f);
    EXPECT_EQ(card.ucs, 100.0f);
    EXPECT_EQ(card.hb_m, 10.0f);
    EXPECT_EQ(card.hb_s, 1.0f);
    // roka's 50-element arrays are left as the fixture left them: empty.
    EXPECT_EQ(model.start_x[0], 0.0f);
    EXPECT_EQ(model.elem_len[kRokaMaxElements - 1], 0.0f);
    EXPECT_EQ(model_file.element_segment[0], 0);
}

// Every bundled model, read by roka into its blocks and then as a card model: the same ends to
// roka's 32-bit roundings (the card model's in 64 bits), the same scalars, and the collected
// applied stresses, applied in their order as roka applies them, give roka's right-hand sides to
// the bit.
TEST_F(CardModelTest, ExamplesGiveRokasElementsBitForBit) {
    for (const std::string &file : example_files()) {
        SCOPED_TRACE(file);
        reset_blocks();
        testing::internal::CaptureStdout();
        ::read_model_file(file.c_str());
        testing::internal::GetCapturedStdout();
        const ModelArrays roka = model;
        const ControlBlock roka_control = control;
        const ModelFileValues roka_file = model_file;
        const size_t count = static_cast<size_t>(roka_control.element_count);

        testing::internal::CaptureStdout();
        CardModel card;
        ASSERT_TRUE(read_card_model(file, kRokaMaxElements, &card).ok());
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(card.start_x.size(), count);
        EXPECT_LT(largest_difference(card.start_x, roka.start_x, count), 1e-4);
        EXPECT_LT(largest_difference(card.start_y, roka.start_y, count), 1e-4);
        EXPECT_LT(largest_difference(card.end_x, roka.end_x, count), 1e-4);
        EXPECT_LT(largest_difference(card.end_y, roka.end_y, count), 1e-4);
        EXPECT_TRUE(std::equal(card.element_segment.begin(), card.element_segment.end(),
                               roka_file.element_segment));
        EXPECT_EQ(card.title + std::string(kTitleLength - card.title.size(), ' '),
                  std::string(roka_file.model_title, kTitleLength));
        EXPECT_EQ(card.field_stress_mode, roka_control.field_stress_mode);
        EXPECT_EQ(card.x_axis_symmetry, roka_file.x_axis_symmetry);
        EXPECT_EQ(card.y_axis_symmetry, roka_file.y_axis_symmetry);
        EXPECT_EQ(card.last_pass, roka_control.last_pass);
        EXPECT_EQ(card.unit_weight, roka_control.unit_weight);
        EXPECT_EQ(card.k_ratio, roka_control.k_ratio);
        EXPECT_EQ(card.youngs_modulus, roka_file.youngs_modulus);

        // The card reading left the 50-element arrays alone: they still hold roka's elements.
        set_field_loads();
        for (const AppliedStress &a : card.applied_stresses) {
            control.load_first = a.first;
            control.load_last = a.last;
            control.press_x = a.press_x;
            control.press_y = a.press_y;
            apply_boundary_stress();
        }
        EXPECT_TRUE(same_bits(model.rhs_normal, roka.rhs_normal, count));
        EXPECT_TRUE(same_bits(model.rhs_shear, roka.rhs_shear, count));
    }
}

// A capacity of 180 elements and less: three openings of 60 elements.
struct CapacityCase {
    const char *name;
    int32_t capacity;
    const char *report;  // empty: the model is read
};

std::ostream &operator<<(std::ostream &out, const CapacityCase &c) {
    return out << c.name;
}

class CapacityTable : public CardModelTest, public testing::WithParamInterface<CapacityCase> {};

TEST_P(CapacityTable, RefusesTheSegmentThatOverflows) {
    const CapacityCase &c = GetParam();
    const std::string text = ring_model(3, 30).text;
    if (c.report[0] == '\0') {
        EXPECT_EQ(read_card_text(text, c.capacity).start_x.size(), 180u);
        return;
    }
    CardModel card;
    const Status status = read_card_status(text, c.capacity, &card);
    EXPECT_TRUE(std::regex_match(status.message(), std::regex(c.report))) << status.message();
    EXPECT_TRUE(card.start_x.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Capacities, CapacityTable,
    testing::Values(CapacityCase{"ExactlyFull", 180, ""},
                    CapacityCase{"OneShort", 179,
                                 ".*/card.dat:[0-9]+: record 3 no\\. 6, item 1 "
                                 "\\(seg_count\\): 150 \\+ 30 elements exceed 179"},
                    CapacityCase{"BelowTheFirstSegment", 29,
                                 ".*/card.dat:[0-9]+: record 3 no\\. 1, item 1 \\(seg_count\\): "
                                 "0 \\+ 30 elements exceed 29"}),
    CaseName());

std::string loop_warning(const std::string &segments) {
    return "Warning: the closed boundary of " + segments +
           " has the rock inside it; openings are traversed with increasing bearings\n";
}

TEST_F(CardModelTest, ReversedOpeningsAmongThousandsWarnAsRokaDoes) {
    const std::vector<int32_t> reversed = {0, 37, 59};
    testing::internal::CaptureStderr();
    read_card_text(ring_model(60, 100, reversed).text);
    std::string expected;
    for (const int32_t k : reversed) {
        expected += loop_warning("segments " + std::to_string(2 * k + 1) + ", " +
                                 std::to_string(2 * k + 2));
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), expected);

    // A small model gives the same text through roka's reader and through the card reader.
    const std::string small = ring_model(1, 12, {0}).text;
    testing::internal::CaptureStderr();
    read_model_text(small);
    const std::string roka_warning = testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
    read_card_text(small);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), roka_warning);
    EXPECT_EQ(roka_warning, loop_warning("segments 1, 2"));
}

// One reversed loop of 300 straight segments: the warning names all of them.
TEST_F(CardModelTest, LoopOfManySegmentsNamesThemAll) {
    constexpr int32_t kSegments = 300;
    std::string text =
        "'POLYGON' 1 " + std::to_string(kSegments) + " 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n";
    std::string names = "segments 1";
    for (int32_t s = 0; s < kSegments; ++s) {
        // Anticlockwise around the origin: the rock inside.
        const double a1 = 2.0 * M_PI * s / kSegments, a2 = 2.0 * M_PI * (s + 1) / kSegments;
        char line[160];
        std::snprintf(line, sizeof line, "4 %.9g %.9g %.9g %.9g 0. 0. 0.\n", 10.0 * std::cos(a1),
                      10.0 * std::sin(a1), 10.0 * std::cos(a2), 10.0 * std::sin(a2));
        text += line;
        if (s > 0) names += ", " + std::to_string(s + 1);
    }
    text += "0/\n";
    testing::internal::CaptureStderr();
    EXPECT_EQ(read_card_text(text).start_x.size(), 4u * kSegments);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), loop_warning(names));
}
}  // namespace

// A circle of 100,000 elements in two segments: its elements meet end to start to the bit, so the
// reader's checks find no gap and no overlap (roka's 32-bit steps gave 21,910 warnings).
TEST_F(CardModelTest, LargeCircleMeetsWithoutAWarning) {
    testing::internal::CaptureStderr();
    const CardModel card = read_card_text(
        "'CIRCLE' 1 2 0 0 100 0 0.5 20000. 0.25 100. 10. 1.\n10. 20.\n"
        "50000 0. 0. 0. 180. 5. 1. 0.\n50000 0. 0. 180. 360. 5. 1. 0.\n0 0 0. 0.\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ASSERT_EQ(card.start_x.size(), 100000u);
    for (size_t i = 0; i + 1 < card.start_x.size(); ++i) {
        ASSERT_EQ(card.end_x[i], card.start_x[i + 1]) << i;
        ASSERT_EQ(card.end_y[i], card.start_y[i + 1]) << i;
    }
}

// A fault ends the reading with its one-line message, and leaves the reader fit for the next.
TEST_F(CardModelTest, FaultsComeBackAndTheNextReadingSucceeds) {
    CardModel card;
    const std::string missing = path("missing.dat");
    EXPECT_EQ(read_card_model(missing, kLargeCapacity, &card).message(),
              missing + ": the file does not exist");
    // A folder opens, and its first read fails.
    EXPECT_EQ(read_card_model(dir_, kLargeCapacity, &card).message(),
              dir_ + ": Read error: Is a directory");
    const Status bad = read_card_status("'T' 1 1 0 0 1 0 0.5 -5. 0.25 0. 0. 0.\n", 100, &card);
    EXPECT_EQ(bad.message(),
              path("card.dat") + ":1: record 1, item 9 (youngs_modulus): -5 is not above 0");
    EXPECT_EQ(read_card_text(ring_model(1, 12).text).start_x.size(), 24u);
}

namespace {
// A model file that the reader refuses: the line and the words of its fault, and the record
// that ran on past a line end ("": none).
struct BadFileCase {
    const char *name;
    const char *text;
    int32_t line;
    const char *detail;
    const char *hint;
};

std::ostream &operator<<(std::ostream &out, const BadFileCase &c) {
    return out << c.name;
}

class BadFileTable : public CardModelTest, public testing::WithParamInterface<BadFileCase> {};

// Each refusal comes back as the status, from the statement reader, the record checks or the
// element checks alike, and leaves the caller's model as it was; roka, reading the same file
// with the same routines, stops with the same words in its error report.
TEST_P(BadFileTable, RefusalComesBackWithFileAndLine) {
    const BadFileCase &c = GetParam();
    CardModel card;
    card.title = "UNTOUCHED";
    const Status status = read_card_status(c.text, kLargeCapacity, &card);
    const std::string hint = c.hint[0] == '\0' ? "" : std::string("; ") + c.hint;
    EXPECT_EQ(status.message(),
              path("card.dat") + ":" + std::to_string(c.line) + ": " + c.detail + hint);
    EXPECT_EQ(card.title, "UNTOUCHED");
    EXPECT_TRUE(card.start_x.empty());

    const RokaRun roka = run_roka(dir_, "card.dat r.res");
    EXPECT_EQ(roka.exit_status, 1);
    const std::string report_line = "  line " + std::to_string(c.line) + ", " + c.detail + "\n";
    EXPECT_NE(roka.console.find(report_line), std::string::npos) << roka.console;
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, BadFileTable,
    testing::Values(
        BadFileCase{"NotAnInteger", "'T' 1 x 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n", 1,
                    "record 1, item 3 (segment_total): \"x\" is not an integer", ""},
        BadFileCase{"FileEndsInsideTheTitle", "'T 1 1\n", 1,
                    "record 1, item 1 (model_title): the file ends inside the title", ""},
        BadFileCase{"NegativeSegmentTotal", "'T' 1 -1 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n", 1,
                    "record 1, item 3 (segment_total): -1 is negative", ""},
        BadFileCase{"FieldStressNotAReal", "'T' 1 1 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n10. abc\n", 2,
                    "record 2, item 2 (uniform_syy): \"abc\" is not a real", ""},
        BadFileCase{"StraightSegmentEndsCoincide",
                    "'T' 1 1 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n10. 20.\n"
                    "4 1. 1. 1. 1. 0. 0. 0.\n0 0 0. 0.\n",
                    3, "record 3 no. 1: the straight segment's ends coincide", ""},
        BadFileCase{"ElementBeyond32BitReals",
                    "'T' 1 1 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n10. 20.\n"
                    "1 -3e38 0. 3e38 0. 0. 0. 0.\n0 0 0. 0.\n",
                    3, "record 3 no. 1: element 1 is too long for 32-bit reals", ""},
        BadFileCase{"AppliedStressBeyondTheElements",
                    "'T' 1 1 0 0 1 0 0.5 20000. 0.25 0. 0. 0.\n10. 20.\n"
                    "4 0. 0. 180. 360. 1. 1. 0.\n1 9 1. 1.\n0 0 0. 0.\n",
                    4, "record 4 no. 1, item 2 (load_last): element 9 is outside 1..4", ""},
        // hb_s left out of record 1: it takes record 2's first value, and the fault shows
        // where the file ends, with the record that ran on named.
        BadFileCase{"ValueMissingRunsOn",
                    "'T' 1 1 0 0 1 0 0.5 20000. 0.25 0. 0.\n10. 20.\n"
                    "4 0. 0. 180. 360. 1. 1. 0.\n0 0 0. 0.\n",
                    4, "record 3 no. 1, item 5 (seg_v4): the file ends inside the record",
                    "record 1 (line 1) took its last value from line 2: a value missing there?"}),
    CaseName());

// Everything a card model holds, the reals in hexadecimal: equal texts are equal models.
std::string model_text(const Status &status, const CardModel &m) {
    if (!status.ok()) return status.message();
    std::string text = m.title;
    char line[200];
    std::snprintf(line, sizeof line, " %d %a %a %a %a %d %d %d %d %a %a %a %a %a %a\n",
                  m.field_stress_mode, m.uniform_sxx, m.uniform_syy, m.unit_weight, m.k_ratio,
                  m.x_axis_symmetry, m.y_axis_symmetry, m.solver_sweeps, m.last_pass, m.pass_step,
                  m.youngs_modulus, m.poisson_ratio, m.ucs, m.hb_m, m.hb_s);
    text += line;
    for (size_t i = 0; i < m.start_x.size(); ++i) {
        std::snprintf(line, sizeof line, "%a %a %a %a %d\n", m.start_x[i], m.start_y[i], m.end_x[i],
                      m.end_y[i], m.element_segment[i]);
        text += line;
    }
    for (const CardSegment &s : m.segments) {
        std::snprintf(line, sizeof line, "%d %a %a %a %a %a %a %a\n", s.count, s.v1, s.v2, s.v3,
                      s.v4, s.radius, s.ratio, s.incl);
        text += line;
    }
    for (const AppliedStress &a : m.applied_stresses) {
        std::snprintf(line, sizeof line, "%d %d %a %a\n", a.first, a.last, a.press_x, a.press_y);
        text += line;
    }
    return text;
}

std::string read_as_text(const std::string &file) {
    CardModel model;
    const Status status = read_card_model(file, kLargeCapacity, &model);
    return model_text(status, model);
}

// How often each line occurs in `text`, times `times`.
std::map<std::string, int32_t> line_counts(const std::string &text, int32_t times = 1) {
    std::map<std::string, int32_t> counts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) counts[line] += times;
    return counts;
}

// Two threads each read the bundled models, some large ones and refused ones over and over, in
// opposite orders: every reading gives what the same file gives on one thread, and the console
// and warning lines are those of the one-thread readings, each line whole.
TEST_F(CardModelTest, TwoThreadsReadingAtOnceGiveOneThreadsResults) {
    std::vector<std::string> files = example_files();
    files.push_back(write_text_file(path("rings.dat"), ring_model(20, 200).text));
    files.push_back(write_text_file(path("reversed.dat"), ring_model(1, 12, {0}).text));
    files.push_back(write_text_file(path("refused.dat"), "'T' 1 -1 0 0 1 0 0.5 1. 0.25 0 0 0\n"));
    files.push_back(write_text_file(path("ran-on.dat"), "'T' 1 1 0 0 1 0 0.5 1. 0.25 0 0\n1 2\n"));
    files.push_back(path("missing.dat"));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    std::vector<std::string> expected;
    for (const std::string &file : files) expected.push_back(read_as_text(file));
    const std::string one_thread_err = testing::internal::GetCapturedStderr();
    const std::string one_thread_out = testing::internal::GetCapturedStdout();

    constexpr int32_t kRounds = 20;
    const auto read_all = [&](bool backwards) {
        std::vector<std::string> differing;
        for (int32_t round = 0; round < kRounds; ++round) {
            for (size_t k = 0; k < files.size(); ++k) {
                const size_t f = backwards ? files.size() - 1 - k : k;
                if (read_as_text(files[f]) != expected[f]) differing.push_back(files[f]);
            }
        }
        return differing;
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    auto forwards = std::async(std::launch::async, read_all, false);
    auto backwards = std::async(std::launch::async, read_all, true);
    const std::vector<std::string> forwards_differing = forwards.get();
    const std::vector<std::string> backwards_differing = backwards.get();
    const std::string two_threads_err = testing::internal::GetCapturedStderr();
    const std::string two_threads_out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(forwards_differing, std::vector<std::string>());
    EXPECT_EQ(backwards_differing, std::vector<std::string>());
    EXPECT_TRUE(line_counts(two_threads_out) == line_counts(one_thread_out, 2 * kRounds));
    EXPECT_TRUE(line_counts(two_threads_err) == line_counts(one_thread_err, 2 * kRounds));
    // The refused ones are among them, with their messages.
    EXPECT_EQ(expected[files.size() - 3],
              path("refused.dat") + ":1: record 1, item 3 (segment_total): -1 is negative");
}

// A reading that waits for the rest of its file (a pipe fed slowly) holds up no other: another
// model is read meanwhile. The guard only keeps the test from waiting for ever where readings
// take turns.
TEST_F(CardModelTest, AReadingWaitingOnItsFileHoldsUpNoOther) {
    const std::string pipe = path("slow.dat");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string other = write_text_file(path("other.dat"), ring_model(2, 10).text);
    testing::internal::CaptureStdout();
    auto slow = std::async(std::launch::async, [&pipe] { return read_as_text(pipe); });
    // Opening the pipe returns once the slow reading has opened it: it is inside the reader.
    const int writer = open(pipe.c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const std::string text = ring_model(1, 10).text;
    const size_t first_line = text.find('\n') + 1;
    ASSERT_EQ(write(writer, text.data(), first_line), static_cast<ssize_t>(first_line));
    auto meanwhile = std::async(std::launch::async, [&other] { return read_as_text(other); });
    const bool read_meanwhile =
        meanwhile.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    const size_t rest = text.size() - first_line;
    EXPECT_EQ(write(writer, text.data() + first_line, rest), static_cast<ssize_t>(rest));
    close(writer);
    const std::string slow_read = slow.get();
    const std::string other_read = meanwhile.get();
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(read_meanwhile);
    EXPECT_EQ(other_read, read_as_text(other));
    EXPECT_EQ(slow_read, read_as_text(write_text_file(path("fast.dat"), text)));
}
}  // namespace
