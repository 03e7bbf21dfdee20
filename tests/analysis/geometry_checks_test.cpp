// geometry_checks_test.cpp: the reader's warnings for gaps, segments against their loop, elements
// that cross or overlap and the x-axis mirror in a gravitational field, on small models
#include "analysis/geometry_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "analysis/card_model.h"
#include "analysis/read_model.h"
#include "tests/analysis/analysis_support.h"
#include "tests/support/files.h"

namespace {
std::string gap(int i, int si, const char *distance, int j, int sj) {
    return "Warning: element " + std::to_string(i) + " (segment " + std::to_string(si) + ") ends " +
           distance + " from the start of element " + std::to_string(j) + " (segment " +
           std::to_string(sj) + "), and no element starts or ends there; the boundary has a gap\n";
}

std::string against(int segment, const char *loop) {
    return "Warning: segment " + std::to_string(segment) +
           " runs against the rest of the closed boundary of segments " + loop +
           "; enter it from its end to its start\n";
}

std::string crossing(int i, int si, int j, int sj) {
    return "Warning: element " + std::to_string(i) + " (segment " + std::to_string(si) +
           ") and element " + std::to_string(j) + " (segment " + std::to_string(sj) +
           ") cross or overlap; elements may meet only at their ends\n";
}

const std::string kMirrorInGravity =
    "Warning: the x-axis mirror in a gravitational field: the field grows with depth y and is not "
    "symmetric about the x axis\n";

// A whole model: field mode, segments and symmetry codes, then the segment records.
std::string model_text(int mode, int segments, int x_code, int y_code, const char *records) {
    return "'GEOMETRY' " + std::to_string(mode) + " " + std::to_string(segments) + " " +
           std::to_string(x_code) + " " + std::to_string(y_code) +
           " 20 0 1. 20000. 0.25 0. 0. 0.\n10. 0.5\n" + records + "0 /\n";
}

struct GeometryCase {
    const char *name;
    int mode, segments, x_code, y_code;
    const char *segment_records;
    std::string warnings;  // every line expected on standard error, in order
};

// The drift: 4 m wide, 3 m high, traversed clockwise; one element a side.
const char kDriftFloorFirst[] =
    "1 4. 0. 0. 0. 0. 0. 0.\n1 0. 0. 0. 3. 0. 0. 0.\n1 0. 3. 4. 3. 0. 0. 0.\n"
    "1 4. 3. 4. 0. 0. 0. 0.\n";

const GeometryCase kGeometryCases[] = {
    {"ClosedDrift", 1, 4, 0, 0, kDriftFloorFirst, ""},
    // 1 m of the floor missing, before the next record and where the loop closes.
    {"GapBeforeTheNextRecord", 1, 4, 0, 0,
     "1 4. 0. 1. 0. 0. 0. 0.\n1 0. 0. 0. 3. 0. 0. 0.\n1 0. 3. 4. 3. 0. 0. 0.\n"
     "1 4. 3. 4. 0. 0. 0. 0.\n",
     gap(1, 1, "1", 2, 2)},
    {"GapWhereTheLoopCloses", 1, 4, 0, 0,
     "1 0. 0. 0. 3. 0. 0. 0.\n1 0. 3. 4. 3. 0. 0. 0.\n1 4. 3. 4. 0. 0. 0. 0.\n"
     "1 4. 0. 1. 0. 0. 0. 0.\n",
     gap(4, 4, "1", 1, 1)},
    // The half circle's ends lie on y = 0: the x-axis image continues it.
    {"HalfCircleOnTheXMirror", 1, 2, 1, 0,
     "6 0. 0. 90. 180. 5. 1. 0.\n6 0. 0. 180. 270. 5. 1. 0.\n", ""},
    {"HalfCircleWithoutItsMirror", 1, 2, 0, 0,
     "6 0. 0. 90. 180. 5. 1. 0.\n6 0. 0. 180. 270. 5. 1. 0.\n", gap(12, 2, "10", 1, 1)},
    {"HalfCircleOnTheYMirror", 1, 2, 0, 1, "6 0. 0. 0. 90. 5. 1. 0.\n6 0. 0. 90. 180. 5. 1. 0.\n",
     ""},
    {"QuarterOnBothMirrors", 1, 2, 1, 1, "3 0. 0. 0. 45. 5. 1. 0.\n3 0. 0. 45. 90. 5. 1. 0.\n", ""},
    // Half a square below y = 0; its ends 1 m off the mirror line.
    {"HalfSquareOffTheXMirror", 1, 3, 1, 0,
     "1 2. -1. 2. -2. 0. 0. 0.\n1 2. -2. -2. -2. 0. 0. 0.\n1 -2. -2. -2. -1. 0. 0. 0.\n",
     gap(3, 3, "4", 1, 1)},
    // Half a square about the origin: its end is its start turned half a turn.
    {"HalfTurnCloses", 1, 2, 1, -1, "1 -2. 2. 2. 2. 0. 0. 0.\n1 2. 2. 2. -2. 0. 0. 0.\n", ""},
    {"HalfTurnShortOfTheStart", 1, 2, 1, -1, "1 -2. 2. 2. 2. 0. 0. 0.\n1 2. 2. 2. -1. 0. 0. 0.\n",
     gap(2, 2, "5", 1, 1)},
    // A circle of four arcs, the third entered from 270 to 180 degrees.
    {"ArcEnteredBackwards", 1, 4, 0, 0,
     "3 0. 0. 0. 90. 5. 1. 0.\n3 0. 0. 90. 180. 5. 1. 0.\n3 0. 0. 270. 180. 5. 1. 0.\n"
     "3 0. 0. 270. 360. 5. 1. 0.\n",
     against(3, "1, 2, 3, 4")},
    // Two arcs, one each way: the one against an opening's direction is named.
    {"SecondOfTwoArcsBackwards", 1, 2, 0, 0,
     "6 0. 0. 0. 180. 5. 1. 0.\n6 0. 0. 360. 180. 5. 1. 0.\n", against(2, "1, 2")},
    {"FirstOfTwoArcsBackwards", 1, 2, 0, 0,
     "6 0. 0. 180. 0. 5. 1. 0.\n6 0. 0. 180. 360. 5. 1. 0.\n", against(1, "1, 2")},
    // Squares of side 2 at (0, 0) and (1, 1): two pairs of sides cross.
    {"OverlappingOpenings", 1, 8, 0, 0,
     "1 0. 0. 0. 2. 0. 0. 0.\n1 0. 2. 2. 2. 0. 0. 0.\n1 2. 2. 2. 0. 0. 0. 0.\n"
     "1 2. 0. 0. 0. 0. 0. 0.\n1 1. 1. 1. 3. 0. 0. 0.\n1 1. 3. 3. 3. 0. 0. 0.\n"
     "1 3. 3. 3. 1. 0. 0. 0.\n1 3. 1. 1. 1. 0. 0. 0.\n",
     crossing(2, 2, 5, 5) + crossing(3, 3, 8, 8)},
    // A second square at (2, 1) whose left side runs along the first one's right side.
    {"SidesAlongOneLine", 1, 8, 0, 0,
     "1 0. 0. 0. 2. 0. 0. 0.\n1 0. 2. 2. 2. 0. 0. 0.\n1 2. 2. 2. 0. 0. 0. 0.\n"
     "1 2. 0. 0. 0. 0. 0. 0.\n1 2. 1. 2. 3. 0. 0. 0.\n1 2. 3. 4. 3. 0. 0. 0.\n"
     "1 4. 3. 4. 1. 0. 0. 0.\n1 4. 1. 2. 1. 0. 0. 0.\n",
     crossing(2, 2, 5, 5) + crossing(3, 3, 5, 5) + crossing(3, 3, 8, 8)},
    {"SameSideTwice", 1, 5, 0, 0,
     "1 0. 0. 0. 2. 0. 0. 0.\n1 0. 2. 2. 2. 0. 0. 0.\n1 2. 2. 2. 0. 0. 0. 0.\n"
     "1 2. 0. 0. 0. 0. 0. 0.\n1 0. 0. 0. 2. 0. 0. 0.\n",
     crossing(1, 1, 5, 5)},
    // Two openings side by side: the second record pair starts where the first loop closed.
    {"TwoSeparateOpenings", 1, 4, 0, 0,
     "6 0. 0. 0. 180. 2. 1. 0.\n6 0. 0. 180. 360. 2. 1. 0.\n"
     "6 10. 0. 0. 180. 4. 0.5 30.\n6 10. 0. 180. 360. 4. 0.5 30.\n",
     ""},
    {"XMirrorInGravity", 2, 2, 1, 0, "6 0. 0. 90. 180. 5. 1. 0.\n6 0. 0. 180. 270. 5. 1. 0.\n",
     kMirrorInGravity},
    {"XMirrorInAUniformField", 1, 2, 1, 0,
     "6 0. 0. 90. 180. 5. 1. 0.\n6 0. 0. 180. 270. 5. 1. 0.\n", ""},
    {"YMirrorInGravity", 2, 2, 0, 1, "6 0. 0. 0. 90. 5. 1. 0.\n6 0. 0. 90. 180. 5. 1. 0.\n", ""},
};

std::ostream &operator<<(std::ostream &out, const GeometryCase &c) {
    return out << c.name;
}

class GeometryTable : public AnalysisTest, public testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryTable, WarnsOnceForEachFault) {
    const GeometryCase &c = GetParam();
    testing::internal::CaptureStderr();
    const std::string console =
        read_model_text(model_text(c.mode, c.segments, c.x_code, c.y_code, c.segment_records));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.warnings);
    EXPECT_NE(console.find("Data input complete\n"), std::string::npos);  // the run goes on
}

INSTANTIATE_TEST_SUITE_P(Boundaries, GeometryTable, testing::ValuesIn(kGeometryCases), CaseName());
}  // namespace

namespace {
class GeometryChecks : public AnalysisTest {};

// rokamap's card reader runs the same checks: the same lines for a model with each fault.
TEST_F(GeometryChecks, CardReaderWarnsAsRokaDoes) {
    const std::string text = model_text(2, 4, 1, 0,
                                        "3 0. 0. 90. 135. 5. 1. 0.\n3 0. 0. 135. 180. 5. 1. 0.\n"
                                        "3 0. 0. 260. 180. 5. 1. 0.\n1 3. -3. 3. -1. 0. 0. 0.\n");
    testing::internal::CaptureStderr();
    read_model_text(text);
    const std::string roka_warnings = testing::internal::GetCapturedStderr();
    EXPECT_NE(roka_warnings, "");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    CardModel card;
    EXPECT_TRUE(read_card_model(write_text_file(path("card.dat"), text), 100000, &card).ok());
    const std::string card_warnings = testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(card_warnings, roka_warnings);
}

// The bundled models show none of the faults.
TEST_F(GeometryChecks, BundledExamplesGiveNoWarning) {
    std::vector<std::string> files;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() == ".dat") files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        reset_blocks();
        std::filesystem::copy_file(file, path("model.dat"),
                                   std::filesystem::copy_options::overwrite_existing);
        testing::internal::CaptureStderr();
        read_model_file(path("model.dat"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}
}  // namespace
