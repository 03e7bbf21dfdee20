// ground_test.cpp: the ground surface of a project: its keys, its profile's elements, and every
// bad ground refused naming what and where
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/project_file.h"
#include "project/project_model.h"
#include "tests/project/drawings.h"
#include "tests/support/files.h"

namespace {
// A project around `ground` (a [ground] table, or none), `field` and `openings`.
std::string ground_project(const std::string &ground, const std::string &openings,
                           const std::string &field =
                               "[field]\ntype = \"gravity\"\n"
                               "unit_weight = 0.027\nk_ratio = 1.0\n",
                           const std::string &mesh = "[mesh]\nelement_length = 0.5\n") {
    return "title = \"ground\"\n[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n" + field +
           mesh + ground + openings;
}

std::string uniform(const char *sigma_yy, const char *tau_xy) {
    return std::string("[field]\ntype = \"uniform\"\nsigma_xx = 10.0\nsigma_yy = ") + sigma_yy +
           "\ntau_xy = " + tau_xy + "\n";
}

const char *const kPit =
    "[ground]\nelevation = 0.0\nprofile = [[-4, 0], [-2, -3], [2, -3], [4, 0]]\n";
const char *const kFlat = "[ground]\nelevation = 0.0\n";
const char *const kDeepCircle =
    "[[opening]]\nname = \"drift\"\ncircle = { centre = [0.0, -10.0], radius = 1.0 }\n";

class GroundTest : public testing::Test {
  protected:
    Drawings drawings_;

    // The project `text`, written beside the drawings, read and built into the engine's model.
    Status build(const std::string &text, Project *project, BoundaryModel *model,
                 std::vector<int32_t> *opening_of_element) {
        const std::string path = write_text_file(drawings_.path("project.toml"), text);
        Status status = read_project(path, project);
        return status.ok() ? project_boundary_model(*project, model, opening_of_element) : status;
    }
};
}  // namespace

// Points or a drawing (here drawn from the right rim to the left, its floor an arc) give elements
// after the openings' that run from the right end to the left end, exactly on the level at both,
// joined end to start, with the rock below them on their left.
TEST_F(GroundTest, AProfileIsMeshedRightToLeftWithTheRockBelow) {
    ASSERT_TRUE(drawings_.made());
    const std::string drawn =
        "[ground]\nelevation = 0.0\nprofile_dxf = \"pit.dxf\"\nprofile_layer = \"PIT\"\n";
    for (const std::string &ground : {std::string(kPit), drawn}) {
        SCOPED_TRACE(ground);
        Project project;
        BoundaryModel model;
        std::vector<int32_t> opening_of;
        const Status status =
            build(ground_project(ground, kDeepCircle), &project, &model, &opening_of);
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_TRUE(model.ground.present);
        EXPECT_EQ(model.ground.elevation, 0.0);
        int32_t first = -1;
        for (int32_t j = 0; j < model.element_count(); ++j) {
            if (opening_of[j] != 1) continue;
            if (first < 0) first = j;
            EXPECT_LT(model.norm_y[j], 0.0) << j;  // into the rock below
            if (j > first) {
                EXPECT_EQ(model.start_x[j], model.end_x[j - 1]) << j;
                EXPECT_EQ(model.start_y[j], model.end_y[j - 1]) << j;
            }
        }
        ASSERT_GE(first, 0);
        const int32_t last = model.element_count() - 1;
        EXPECT_EQ(opening_of[first - 1], 0);  // the opening's elements come first
        EXPECT_EQ(model.start_x[first], 4.0);
        EXPECT_EQ(model.start_y[first], 0.0);
        EXPECT_EQ(model.end_x[last], -4.0);
        EXPECT_EQ(model.end_y[last], 0.0);
    }
}

// Where the profile leaves the level it turns as at an opening's corner: a steep wall is graded
// down to a quarter of the element length at the rim, a gentle valley (turning by 6 and 11
// degrees) not at all: its elements are all one length.
TEST_F(GroundTest, TheProfileIsGradedWhereItLeavesTheLevelSteeply) {
    struct Case {
        const char *profile;
        bool graded;
    };
    const Case cases[] = {{"[[-4, 0], [-2, -3], [2, -3], [4, 0]]", true},
                          {"[[-20, 0], [0, -2], [20, 0]]", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.profile);
        Project project;
        BoundaryModel model;
        std::vector<int32_t> opening_of;
        const std::string ground =
            std::string("[ground]\nelevation = 0.0\nprofile = ") + c.profile + "\n";
        const Status status = build(
            ground_project(ground, "", uniform("0.0", "0.0"), "[mesh]\nelement_length = 1.0\n"),
            &project, &model, &opening_of);
        ASSERT_TRUE(status.ok()) << status.message();
        const double first = model.length.front(), last = model.length.back();
        if (c.graded) {
            EXPECT_LE(first, 0.25 + 1e-12);
            EXPECT_LE(last, 0.25 + 1e-12);
        } else {
            for (const double length : model.length) EXPECT_NEAR(length, first, 1e-9);
        }
    }
}

// The depth is measured from the ground: surface_elevation may be left out or given equal.
TEST_F(GroundTest, TheGravitationalDepthIsMeasuredFromTheGround) {
    for (const char *surface : {"", "surface_elevation = 25.0\n"}) {
        Project project;
        BoundaryModel model;
        std::vector<int32_t> opening_of;
        const std::string field = std::string(
                                      "[field]\ntype = \"gravity\"\nunit_weight = 0.027\n"
                                      "k_ratio = 1.0\n") +
                                  surface;
        const Status status =
            build(ground_project("[ground]\nelevation = 25.0\n", kDeepCircle, field), &project,
                  &model, &opening_of);
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(project.field.surface_elevation, 25.0);
        double sxx, syy, txy;
        model.field.at(-10.0, &sxx, &syy, &txy);
        EXPECT_NEAR(syy, 0.027 * 35.0, 1e-12);
    }
}

// A pit's slopes are a boundary of their own: no opening is needed.
TEST_F(GroundTest, AProfileNeedsNoOpening) {
    Project project;
    BoundaryModel model;
    std::vector<int32_t> opening_of;
    const Status status = build(ground_project(kPit, ""), &project, &model, &opening_of);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(project.openings.empty());
    EXPECT_GT(model.element_count(), 0);
    for (const int32_t opening : opening_of) EXPECT_EQ(opening, 0);
}

namespace {
struct BadGround {
    const char *name;
    std::string project;
    // The message's start ({file}: the project file, {folder}: the drawings' folder) and a
    // phrase it holds.
    const char *where;
    const char *what;
};

std::string circle_at(double x, double y, double radius) {
    return "[[opening]]\nname = \"drift\"\ncircle = { centre = [" + std::to_string(x) + ", " +
           std::to_string(y) + "], radius = " + std::to_string(radius) + " }\n";
}

std::string profile(const char *points) {
    return std::string("[ground]\nelevation = 0.0\nprofile = ") + points + "\n";
}

const BadGround kBadGrounds[] = {
    {"ProfileAboveTheLevel", ground_project(profile("[[-4, 0], [-2, 1], [2, -3], [4, 0]]"), ""),
     "{file}:13: ground.profile[1]", "the profile rises to (-2, 1), above the level y = 0"},
    {"ProfileEndOffTheLevel", ground_project(profile("[[-4, -1], [0, -3], [4, 0]]"), ""),
     "{file}:13: ground.profile[0]", "the profile's end (-4, -1) is off the level y = 0"},
    {"ProfileRightToLeft", ground_project(profile("[[4, 0], [0, -3], [-4, 0]]"), ""),
     "{file}:13: ground.profile[1]", "turns back to the left at (0, -3)"},
    {"ProfileAlongTheLevel", ground_project(profile("[[-4, 0], [-2, 0], [0, -3], [4, 0]]"), ""),
     "{file}:13: ground.profile[1]", "runs along the level y = 0"},
    {"ProfileRepeatingAPoint", ground_project(profile("[[-4, 0], [0, -3], [0, -3], [4, 0]]"), ""),
     "{file}:13: ground.profile[2]", "repeats the point before it"},
    // Down a wall and back up it: left to right, but over itself.
    {"ProfileCrossingItself",
     ground_project(profile("[[-4, 0], [0, -3], [0, -1], [0, -2], [4, 0]]"), ""),
     "the ground's profile (ground.profile)", "crosses or touches itself"},
    {"ProfileOfTwoPoints", ground_project(profile("[[-4, 0], [4, 0]]"), ""),
     "{file}:13: ground.profile", "at least three points"},
    {"ProfileAndDrawing",
     ground_project(profile("[[-4, 0], [0, -3], [4, 0]]") + "profile_dxf = \"pit.dxf\"\n", ""),
     "{file}:14: ground.profile_dxf", "give only one of profile or profile_dxf"},
    {"DrawnProfileClosed",
     ground_project("[ground]\nelevation = 0.0\nprofile_dxf = \"pit.dxf\"\nprofile_layer = "
                    "\"RING\"\n",
                    ""),
     "the ground's profile ({folder}/pit.dxf layer RING)", "a closed outline"},
    {"DrawnProfileOfTwoPolylines",
     ground_project("[ground]\nelevation = 0.0\nprofile_dxf = \"pit.dxf\"\nprofile_layer = "
                    "\"TWO\"\n",
                    ""),
     "the ground's profile ({folder}/pit.dxf layer TWO)", "2 outlines; a profile is one"},
    {"OpeningCrossingTheLevel", ground_project(kFlat, circle_at(0.0, -0.5, 1.0)),
     "opening 'drift' reaches the ground's level y = 0", "an opening lies wholly below the ground"},
    {"OpeningTouchingTheLevel", ground_project(kFlat, circle_at(0.0, -1.0, 1.0)),
     "opening 'drift' reaches the ground's level y = 0", "its top at y = 0"},
    {"OpeningCrossingTheProfile", ground_project(kPit, circle_at(3.0, -3.0, 1.0)),
     "opening 'drift' crosses or touches the ground's profile", ""},
    {"OpeningInThePit", ground_project(kPit, circle_at(0.0, -1.5, 0.5)),
     "opening 'drift' lies above the ground's profile", "in the open air"},
    {"LoadedSurfaceVertically", ground_project(kFlat, kDeepCircle, uniform("5.0", "0.0")),
     "{file}:8: field.sigma_yy", "must be 0 with a [ground]"},
    {"LoadedSurfaceInShear", ground_project(kFlat, kDeepCircle, uniform("0.0", "-2.0")),
     "{file}:9: field.tau_xy", "must be 0 with a [ground]"},
    {"SurfaceElevationDiffering",
     ground_project(kFlat, kDeepCircle,
                    "[field]\ntype = \"gravity\"\nunit_weight = 0.027\nk_ratio = 1.0\n"
                    "surface_elevation = 5.0\n"),
     "{file}:9: field.surface_elevation", "5 differs from the elevation 0 of [ground]"},
    {"MirrorAcrossTheXAxis",
     ground_project(kFlat, kDeepCircle, uniform("0.0", "0.0"),
                    "[mesh]\nelement_length = 0.5\nsymmetry = \"x_axis\"\n"),
     "{file}:12: mesh.symmetry", "no mirror across the x axis or half turn"},
    {"HalfTurn",
     ground_project(kFlat, kDeepCircle, uniform("0.0", "0.0"),
                    "[mesh]\nelement_length = 0.5\nsymmetry = \"half_turn\"\n"),
     "{file}:12: mesh.symmetry", "no mirror across the x axis or half turn"},
};

std::string filled(std::string text, const std::string &file, const std::string &folder) {
    for (const auto &[key, value] :
         {std::pair<std::string, std::string>{"{file}", file}, {"{folder}", folder}}) {
        const size_t place = text.find(key);
        if (place != std::string::npos) text.replace(place, key.size(), value);
    }
    return text;
}
}  // namespace

TEST_F(GroundTest, EveryBadGroundIsRefusedNamingWhatAndWhere) {
    ASSERT_TRUE(drawings_.made());
    for (const BadGround &bad : kBadGrounds) {
        SCOPED_TRACE(bad.name);
        Project project;
        BoundaryModel model;
        std::vector<int32_t> opening_of;
        const Status status = build(bad.project, &project, &model, &opening_of);
        ASSERT_FALSE(status.ok());
        const std::string where =
            filled(bad.where, drawings_.path("project.toml"), drawings_.folder().path());
        EXPECT_EQ(status.message().rfind(where, 0), 0u) << status.message();
        EXPECT_NE(status.message().find(bad.what), std::string::npos) << status.message();
        EXPECT_EQ(status.message().find('\n'), std::string::npos);
    }
}
