// card_misreading_test.cpp: a damaged card model's error names the line where the reading failed
// and the record where it went astray
#include <ostream>
#include <string>
#include <vector>

#include "tests/analysis/analysis_support.h"
#include "tests/map/map_support.h"

namespace {
// A circle in two arcs, one applied-stress record and the record that ends them.
const std::vector<std::string> kCircleLines = {
    "'CIRCLE'",
    "1 2 0 0 20 4 1.0 20000. 0.25 100. 10. 1.",
    "10. 20.",
    "12 0. 0. 0. 180. 5. 1. 0.",
    "12 0. 0. 180. 360. 5. 1. 0.",
    "1 24 0.5 0.5",
    "0 0 0. 0.",
};

// Line `line` (from 1) of the circle model given as `text` (which may span lines).
struct Damage {
    int line;
    const char *text;
};

struct MisreadingCase {
    const char *name;
    std::vector<Damage> damage;
    const char *arguments;  // after the model's name
    const char *report;     // the reader's words, after the model's name and a colon
    const char *hint;       // "": none
};

std::ostream &operator<<(std::ostream &out, const MisreadingCase &c) {
    return out << c.name;
}

std::string damaged_circle(const std::vector<Damage> &damage) {
    std::vector<std::string> lines = kCircleLines;
    for (const Damage &d : damage) lines[d.line - 1] = d.text;
    std::string text;
    for (const std::string &line : lines) text += line + "\n";
    return text;
}

class CardMisreading : public MapTest, public testing::WithParamInterface<MisreadingCase> {};

TEST_P(CardMisreading, HintNamesTheRecordThatRanOn) {
    const MisreadingCase &c = GetParam();
    write_model("circle.dat", damaged_circle(c.damage));
    const MapRun run = run_rokamap(std::string("circle.dat ") + c.arguments);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.out, "");
    // One line: the file, the line and the reader's words, then the record to suspect.
    const std::string hint = c.hint[0] == '\0' ? "" : std::string("; ") + c.hint;
    const size_t last = run.err.rfind("rokamap: ");
    ASSERT_NE(last, std::string::npos) << run.err;
    EXPECT_EQ(run.err.substr(last), std::string("rokamap: circle.dat:") + c.report + hint + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    DamagedModels, CardMisreading,
    testing::Values(
        // The reading ran on into record 2's line and failed four records later, at the end.
        MisreadingCase{"ValueMissingInRecordOne",
                       {{2, "1 2 0 0 20 4 1.0 20000. 0.25 100. 10."}},
                       "--formats csv",
                       "7: record 4 no. 1, item 1 (load_first): the file ends inside the record",
                       "record 1 (line 2) took its last value from line 3: a value missing there?"},
        MisreadingCase{"ValueMissingWhenConverting",
                       {{2, "1 2 0 0 20 4 1.0 20000. 0.25 100. 10."}},
                       "--convert",
                       "7: record 4 no. 1, item 1 (load_first): the file ends inside the record",
                       "record 1 (line 2) took its last value from line 3: a value missing there?"},
        // Segment 2 then runs on too (lines 6 and 7), but left nothing unread: the first
        // segment, which swallowed the second's line, is the one to blame.
        MisreadingCase{"ValueMissingInASegmentRecord",
                       {{4, "12 0. 0. 0. 180. 5. 1."}},
                       "--formats csv",
                       "7: record 4 no. 1, item 1 (load_first): the file ends inside the record",
                       "record 3 no. 1 (line 4) took its last value from line 5: a value missing "
                       "there?"},
        // Record 2 written over two lines is sound and no suspect beside the damaged segment.
        MisreadingCase{"SoundSplitRecordBeforeTheDamage",
                       {{3, "10.\n20."}, {4, "12 0. 0. 0. 180. 5. 1."}},
                       "--formats csv",
                       "8: record 4 no. 1, item 1 (load_first): the file ends inside the record",
                       "record 3 no. 1 (line 5) took its last value from line 6: a value missing "
                       "there?"},
        // A record missing whole: nothing was left unread, the record that ran on is named.
        MisreadingCase{"OneSegmentMoreThanGiven",
                       {{2, "1 3 0 0 20 4 1.0 20000. 0.25 100. 10. 1."}},
                       "--formats csv",
                       "7: record 4 no. 1, item 1 (load_first): the file ends inside the record",
                       "record 3 no. 3 (line 6) took its last value from line 7: a value missing "
                       "there?"},
        // An extra value is refused on its own line, and no record ran on.
        MisreadingCase{"ExtraValueInRecordOne",
                       {{2, "1 2 0 0 0 20 4 1.0 20000. 0.25 100. 10. 1."}},
                       "--formats csv",
                       "2: record 1, item 10 (poisson_ratio): 20000 is not in (-1, 0.5]",
                       ""}),
    CaseName());
}  // namespace
