// read_model_test.cpp: the model reader on whole model files, in this process
#include "analysis/read_model.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "tests/analysis/analysis_support.h"

namespace {
// These tests feed whole model texts to the reader and then check the control block and the model
// arrays it filled.
class ReadModel : public AnalysisTest {};

TEST_F(ReadModel, WorkedExampleDerivedConstantsAndConsole) {
    const std::string console = read_model_text(kWorkedExample);
    const std::string title = "CIRCULAR OPENING IN A UNIFORM FIELD";
    // One 80-character message: 79 characters, then the 80th (a blank) on a line of its own.
    EXPECT_EQ(console, title + std::string(79 - title.size(), ' ') + "\n \nData input complete\n");
    EXPECT_EQ(control.element_count, 24);
    EXPECT_EQ(control.point_count, 24);
    EXPECT_EQ(control.source_count, 24);
    // Passes count from 0, so a last pass of 4 means five passes.
    EXPECT_EQ(control.pass_no, 0);
    EXPECT_EQ(control.last_pass, 4);
    EXPECT_EQ(control.solver_sweeps, 20);
    EXPECT_EQ(control.check_failure, 1);
    EXPECT_FLOAT_EQ(control.pi, 3.1415927f);
    // The constants agree with a Poisson's ratio of 0.25 and a modulus of 20000: 2 (1 - 0.25) =
    // 1.5, 1 / (4 pi 0.75) = 0.1061, 3 - 4 * 0.25 = 2, 20000 / (2 * 1.25) = 8000, and 0.1061 / (2
    // * 8000) = 6.63e-06.
    EXPECT_FLOAT_EQ(control.two_one_minus_nu, 1.5f);
    EXPECT_FLOAT_EQ(control.stress_kernel, 0.10610329f);
    EXPECT_FLOAT_EQ(control.three_minus_four_nu, 2.0f);
    EXPECT_FLOAT_EQ(control.shear_modulus, 8000.0f);
    EXPECT_FLOAT_EQ(control.disp_kernel, 6.631456e-06f);
    EXPECT_EQ(control.point_symmetric, 0);
    EXPECT_EQ(control.y_sign_limit, 1);
    EXPECT_EQ(control.x_sign_limit, 1);
    EXPECT_FLOAT_EQ(control.uniform_sxx, 10.0f);
    EXPECT_FLOAT_EQ(control.uniform_syy, 20.0f);
    for (int32_t i = 0; i < 24; ++i) {
        SCOPED_TRACE(i + 1);
        // Support pressure 0.5 on every element: twice its traction comes off the field's.
        EXPECT_NEAR(model.rhs_normal[i], model.load_normal[i] - 1.0f, 1e-5f);
        // An equal pressure in both directions has no shear traction on any normal, so the shear
        // side stays that of the field.
        EXPECT_NEAR(model.rhs_shear[i], model.load_shear[i], 1e-5f);
    }
    EXPECT_NEAR(model.start_x[12], 0.0f, 1e-5f);
    EXPECT_NEAR(model.start_y[12], -5.0f, 1e-5f);  // element 13 starts the second arc
}

// Symmetry codes and the image-loop controls derived from them.
struct SymmetryCase {
    const char *name;
    int32_t x_code, y_code;
    // The y limit follows the x code and the x limit follows the y code: a mirror across the x
    // axis flips y. A y code of -1 sets point_symmetric and leaves the x limit at 1.
    int32_t point_symmetric, y_sign_limit, x_sign_limit;
};

std::ostream &operator<<(std::ostream &out, const SymmetryCase &c) {
    return out << c.name;
}

class SymmetryTable : public ReadModel, public testing::WithParamInterface<SymmetryCase> {};

TEST_P(SymmetryTable, DerivesTheImageLoopControls) {
    const SymmetryCase &c = GetParam();
    // The single segment runs from (1, 1) to (1, 3), clear of both axes, so it does not touch its
    // own images. The closing "0/" ends the list of applied stresses.
    read_model_text("'S' 1 1 " + std::to_string(c.x_code) + " " + std::to_string(c.y_code) +
                    " 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n4 1. 1. 1. 3. 0. 0. 0.\n0/\n");
    EXPECT_EQ(model_file.x_axis_symmetry, c.x_code);
    EXPECT_EQ(model_file.y_axis_symmetry, c.y_code);
    EXPECT_EQ(control.point_symmetric, c.point_symmetric);
    EXPECT_EQ(control.y_sign_limit, c.y_sign_limit);
    EXPECT_EQ(control.x_sign_limit, c.x_sign_limit);
}

INSTANTIATE_TEST_SUITE_P(Codes, SymmetryTable,
                         testing::Values(SymmetryCase{"None", 0, 0, 0, 1, 1},
                                         SymmetryCase{"MirrorAcrossXAxis", 1, 0, 0, 3, 1},
                                         SymmetryCase{"MirrorAcrossYAxis", 0, 1, 0, 1, 3},
                                         SymmetryCase{"BothMirrors", 1, 1, 0, 3, 3},
                                         SymmetryCase{"HalfTurn", 1, -1, 1, 3, 1},
                                         SymmetryCase{"YCodeMinusOneAlone", 0, -1, 1, 1, 1}),
                         CaseName());

// In these modes the second record holds the unit weight and the stress ratio, where mode 1 has
// the two uniform stresses.
TEST_F(ReadModel, GravitationalModesReadUnitWeightAndRatio) {
    for (const char *mode : {"0", "2", "-1"}) {
        SCOPED_TRACE(mode);
        // The blocks are reset so that values read in the round before cannot satisfy the checks
        // of this one.
        reset_blocks();
        read_model_text(std::string("'G' ") + mode +
                        " 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n0.027 0.5\n"
                        "2 -1. 100. 1. 100. 0. 0. 0.\n0 0 0. 0.\n");
        EXPECT_FLOAT_EQ(control.unit_weight, 0.027f);
        EXPECT_FLOAT_EQ(control.k_ratio, 0.5f);
        // The uniform stresses must stay unset; a 0.027 here would mean the record was read as
        // that of mode 1.
        EXPECT_EQ(control.uniform_sxx, 0.0f);
        EXPECT_NEAR(model.field_syy[0], 2.7f, 1e-5f);  // midpoints at depth 100
    }
}

// The last three constants are 0, 10 and 1: the zero strength alone must switch the failure check
// off, even though the other two are set. With a segment count of 0, the list of applied stresses
// follows the field record directly.
TEST_F(ReadModel, NoStrengthMeansNoAssessmentWhateverMAndS) {
    read_model_text("'U' 1 0 0 0 20 0 1. 20000. 0.25 0. 10. 1.\n10. 20.\n0/\n");
    EXPECT_EQ(control.check_failure, 0);
    EXPECT_EQ(control.element_count, 0);  // no segments: N = 0
    EXPECT_EQ(control.point_count, 0);
}

// The list of applied stresses ends at the first record whose load_first is 0; what
// follows it is never read.
TEST_F(ReadModel, AppliedStressRunsAndTerminators) {
    // Four elements along the x axis in a uniform field of 5 start with a normal side of 2 * 5 =
    // 10.
    const std::string head =
        "'R' 1 1 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n5. 5.\n4 0. 0. 4. 0. 0. 0. 0.\n";
    // The first text has a line after the terminator that would be an error if it were read. In
    // the second, the run 9 to 1 is empty and neither changes an element nor ends the list. In the
    // third, commas separate the values and "3*" leaves the rest of the last record empty.
    for (const char *tail : {"2 3 5. 5.\n0 /\nnot read\n",
                             "2 3 5. 5.\n9 1 7. 7.\n0 0 0. 0.\n1 1 x\n", "2,3,5.,5.\n0 3*\n"}) {
        SCOPED_TRACE(tail);
        reset_blocks();
        read_model_text(head + tail);
        EXPECT_FLOAT_EQ(model.rhs_normal[0], 10.0f);
        // Elements 2 and 3 carry the pressure: 10 - 2 * 5 = 0.
        EXPECT_NEAR(model.rhs_normal[1], 0.0f, 1e-6f);
        EXPECT_NEAR(model.rhs_normal[2], 0.0f, 1e-6f);
        EXPECT_FLOAT_EQ(model.rhs_normal[3], 10.0f);
    }
}

// Two arcs of 25 elements each reach index 49. The second ends at bearing 360, which is the point
// (0, 5) on the circle of radius 5, and the pressure of 1 on elements 1 to 50 takes 2 off the last
// one.
TEST_F(ReadModel, FiftyElementsFillTheArrays) {
    read_model_text(
        "'FULL' 1 2 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n"
        "25 0. 0. 0. 180. 5. 1. 0.\n25 0. 0. 180. 360. 5. 1. 0.\n1 50 1. 1.\n0 0 0. 0.\n");
    EXPECT_EQ(control.element_count, 50);
    EXPECT_NEAR(model.end_y[49], 5.0f, 1e-5f);
    EXPECT_NEAR(model.rhs_normal[49], model.load_normal[49] - 2.0f, 1e-5f);
}
// Closed loops of elements traversed with the rock inside them, and those that are not.
struct LoopCase {
    const char *name;
    // This count goes into the first record of the model and must equal the number of lines in
    // segment_records.
    int segments;
    const char *segment_records;
    const char *reversed;  // the segments the warning names, or empty for no warning
};

// In these records a sixth value of 5 is the radius of an arc given by its centre and two
// bearings; with 0 there, the segment is a straight line between two points. Segments join by
// position, not by bearing: in CircleReversed the first arc ends at bearing 0 and the second
// starts at 360, the same point. The half circle ends away from its start, so its direction is not
// judged.
const LoopCase kLoopCases[] = {
    {"CircleWithIncreasingBearings", 2, "12 0. 0. 0. 180. 5. 1. 0.\n12 0. 0. 180. 360. 5. 1. 0.\n",
     ""},
    {"CircleReversed", 2, "12 0. 0. 180. 0. 5. 1. 0.\n12 0. 0. 360. 180. 5. 1. 0.\n",
     "segments 1, 2"},
    {"SquareClockwise", 4,
     "1 0. 0. 0. 1. 0. 0. 0.\n1 0. 1. 1. 1. 0. 0. 0.\n1 1. 1. 1. 0. 0. 0. 0.\n"
     "1 1. 0. 0. 0. 0. 0. 0.\n",
     ""},
    {"SquareAnticlockwise", 4,
     "2 0. 0. 1. 0. 0. 0. 0.\n2 1. 0. 1. 1. 0. 0. 0.\n2 1. 1. 0. 1. 0. 0. 0.\n"
     "2 0. 1. 0. 0. 0. 0. 0.\n",
     "segments 1, 2, 3, 4"},
    {"SecondOpeningReversed", 4,
     "6 0. 0. 0. 180. 5. 1. 0.\n6 0. 0. 180. 360. 5. 1. 0.\n"
     "6 20. 0. 180. 0. 5. 0.5 30.\n6 20. 0. 360. 180. 5. 0.5 30.\n",
     "segments 3, 4"},
    // A spur that runs into a reversed loop: only the loop is named.
    {"SpurIntoAReversedSquare", 5,
     "1 -1. 0. 0. 0. 0. 0. 0.\n1 0. 0. 1. 0. 0. 0. 0.\n1 1. 0. 1. 1. 0. 0. 0.\n"
     "1 1. 1. 0. 1. 0. 0. 0.\n1 0. 1. 0. 0. 0. 0. 0.\n",
     "segments 2, 3, 4, 5"},
    {"HalfCircleIsNoLoop", 1, "12 0. 0. 0. 180. 5. 1. 0.\n", ""},
};

class LoopTable : public ReadModel, public testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTable, WarnsOnceForEachLoopWithTheRockInside) {
    const LoopCase &c = GetParam();
    const std::string model = "'LOOPS' 1 " + std::to_string(c.segments) +
                              " 0 0 20 0 1. 20000. 0.25 0. 0. 0.\n10. 20.\n" + c.segment_records +
                              "0 /\n";
    // The warning goes to standard error, apart from the console text that read_model_text
    // returns, so it is captured separately.
    testing::internal::CaptureStderr();
    const std::string console = read_model_text(model);
    const std::string warnings = testing::internal::GetCapturedStderr();
    // A loop with the rock inside may be meant (a disc): the model is read all the same.
    EXPECT_NE(console.find("Data input complete\n"), std::string::npos);
    // The whole of standard error is compared, so a second warning or one for the wrong segments
    // fails too. An empty list of segments expects no output at all.
    const std::string expected =
        c.reversed[0] == '\0' ? ""
                              : std::string("Warning: the closed boundary of ") + c.reversed +
                                    " has the rock inside it; openings are traversed with "
                                    "increasing bearings\n";
    EXPECT_EQ(warnings, expected);
}

INSTANTIATE_TEST_SUITE_P(Boundaries, LoopTable, testing::ValuesIn(kLoopCases), CaseName());
}  // namespace
