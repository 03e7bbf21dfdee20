// project_file_test.cpp: project files read into Projects, and every fault named by key and line
#include "project/project_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/files.h"

namespace {

// The example project of the README, its drawing beside it.
constexpr const char *kTwinDrifts = R"(title = "Twin drifts at 800 m"
units = { length = "ft", stress = "psi" }
[rock]
young_modulus = 20000.0
poisson_ratio = 0.25
[strength]
criterion = "hoek-brown"
ucs = 100
gsi = 60.0
mi = 10.0
disturbance = 0.0
[field]
type = "uniform"
sigma_xx = 30.0
sigma_yy = 20.0
tau_xy = -4.5
[mesh]
element_length = 0.25
symmetry = "y_axis"
[[opening]]
name = "north drift"
dxf = "drifts.dxf"
layer = "EXCAVATION"
pressure = 0.5
[[opening]]
name = "shaft"
circle = { centre = [12.0, -3.0], radius = 2.5 }
[[query_line]]
name = "pillar"
from = [-2.5, -800.0]
to = [2.5, -800.0]
points = 11
)";

class ProjectFileTest : public testing::Test {
  protected:
    TempFolder folder_{"project-file-"};

    // Writes `text` as NAME in the folder and reads it.
    Status read_text(const std::string &text, Project *project,
                     const std::string &name = "project.toml") {
        return read_project(write_text_file(folder_.file(name), text), project);
    }
    // Reads `text`, which must be a good project.
    Project read_good(const std::string &text) {
        Project project;
        const Status status = read_text(text, &project);
        EXPECT_TRUE(status.ok()) << status.message();
        return project;
    }
};

TEST_F(ProjectFileTest, TheExampleProjectAsWritten) {
    std::filesystem::create_directory(folder_.file("site"));
    write_text_file(folder_.file("site/drifts.dxf"), "0\nEOF\n");
    Project project;
    const std::string path = write_text_file(folder_.file("site/twin.toml"), kTwinDrifts);
    const Status status = read_project(path, &project);
    ASSERT_TRUE(status.ok()) << status.message();

    EXPECT_EQ(project.path, path);
    EXPECT_EQ(project.title, "Twin drifts at 800 m");
    EXPECT_EQ(project.units.length, "ft");
    EXPECT_EQ(project.units.stress, "psi");
    EXPECT_EQ(project.young_modulus, 20000.0);
    EXPECT_EQ(project.poisson_ratio, 0.25);
    EXPECT_EQ(project.strength.rock.criterion, StrengthCriterion::kHoekBrown);
    EXPECT_EQ(project.strength.rock.ucs, 100.0);  // an integer is a number too
    EXPECT_FALSE(project.strength.rock.original);
    EXPECT_TRUE(project.strength.from_gsi);
    EXPECT_EQ(project.strength.gsi, 60.0);
    EXPECT_EQ(project.strength.mi, 10.0);
    EXPECT_FALSE(project.field.gravitational);
    EXPECT_EQ(project.field.sigma_xx, 30.0);
    EXPECT_EQ(project.field.sigma_yy, 20.0);
    EXPECT_EQ(project.field.tau_xy, -4.5);
    EXPECT_EQ(project.mesh.element_length, 0.25);
    EXPECT_EQ(project.mesh.symmetry, ProjectSymmetry::kYAxis);
    EXPECT_TRUE(project.mesh.grading);

    ASSERT_EQ(project.openings.size(), 2u);
    const ProjectOpening &drift = project.openings[0];
    EXPECT_EQ(drift.name, "north drift");
    EXPECT_EQ(drift.source, ProjectOpening::Source::kDxf);
    EXPECT_EQ(drift.dxf_path, folder_.file("site/drifts.dxf"));  // beside the project file
    EXPECT_EQ(drift.layer, "EXCAVATION");
    EXPECT_EQ(drift.pressure, 0.5);
    EXPECT_EQ(drift.line, 20);
    const ProjectOpening &shaft = project.openings[1];
    EXPECT_EQ(shaft.source, ProjectOpening::Source::kCircle);
    EXPECT_EQ(shaft.centre_x, 12.0);
    EXPECT_EQ(shaft.centre_y, -3.0);
    EXPECT_EQ(shaft.radius, 2.5);
    EXPECT_EQ(shaft.pressure, 0.0);
    EXPECT_EQ(shaft.line, 25);

    ASSERT_EQ(project.query_lines.size(), 1u);
    const ProjectQueryLine &pillar = project.query_lines[0];
    EXPECT_EQ(pillar.name, "pillar");
    EXPECT_EQ(pillar.from, (std::array<double, 2>{-2.5, -800.0}));
    EXPECT_EQ(pillar.to, (std::array<double, 2>{2.5, -800.0}));
    EXPECT_EQ(pillar.points, 11);
    EXPECT_EQ(pillar.line, 28);
}

TEST_F(ProjectFileTest, LeftOutKeysTakeTheirDefaults) {
    const Project project = read_good(R"(title = ""
[rock]
young_modulus = 1.0
poisson_ratio = 0.49
[field]
type = "uniform"
sigma_xx = 1.0
sigma_yy = 2.0
[mesh]
element_length = 1
[[opening]]
name = "hole"
circle = { centre = [0, 0], radius = 1 }
[[query_line]]
name = "a"
from = [0, 2]
to = [0, 3]
)");
    EXPECT_EQ(project.units.length, "m");
    EXPECT_EQ(project.units.stress, "MPa");
    EXPECT_EQ(project.strength.rock.criterion, StrengthCriterion::kNone);  // no assessment
    EXPECT_EQ(project.field.tau_xy, 0.0);
    EXPECT_EQ(project.mesh.symmetry, ProjectSymmetry::kNone);
    EXPECT_TRUE(project.mesh.grading);
    EXPECT_EQ(project.openings[0].pressure, 0.0);
    EXPECT_TRUE(project.openings[0].piece_stresses.empty());
    EXPECT_EQ(project.query_lines[0].points, 101);
}

TEST_F(ProjectFileTest, GravityFieldAndEveryOutline) {
    const std::string drawing = write_text_file(folder_.file("elsewhere.dxf"), "0\nEOF\n");
    const Project project = read_good(R"(title = "Stope"
[rock]
young_modulus = 30000.0
poisson_ratio = -0.5
[field]
type = "gravity"
unit_weight = 0.027
k_ratio = 1.5
surface_elevation = 120.0
[mesh]
element_length = 0.5
symmetry = "half_turn"
grading = false
[[opening]]
name = "stope"
ellipse = { centre = [1.0, -2.0], semi_axes = [8.0, 2.4], angle = 30.0 }
[[opening]]
name = "raise"
points = [[0.0, 0.0], [2.0, 0.0], [2.0, 2.0]]
bulges = [0.0, 0.414, 0.0]
piece_stresses = [{ first = 0, last = 1, sigma_xx = 2.0, sigma_yy = 1.5 },
                  { first = 2, last = 2, sigma_xx = -1.0, sigma_yy = 0 }]
[[opening]]
name = "drift"
dxf = ")" + drawing + R"("
layer = "0"
)");
    EXPECT_TRUE(project.field.gravitational);
    EXPECT_EQ(project.field.unit_weight, 0.027);
    EXPECT_EQ(project.field.k_ratio, 1.5);
    EXPECT_EQ(project.field.surface_elevation, 120.0);
    EXPECT_EQ(project.mesh.symmetry, ProjectSymmetry::kHalfTurn);
    EXPECT_FALSE(project.mesh.grading);
    ASSERT_EQ(project.openings.size(), 3u);

    const ProjectOpening &stope = project.openings[0];
    EXPECT_EQ(stope.source, ProjectOpening::Source::kEllipse);
    EXPECT_EQ(stope.centre_x, 1.0);
    EXPECT_EQ(stope.centre_y, -2.0);
    EXPECT_EQ(stope.semi_axis_a, 8.0);
    EXPECT_EQ(stope.semi_axis_b, 2.4);
    EXPECT_EQ(stope.angle_deg, 30.0);

    const ProjectOpening &raise = project.openings[1];
    EXPECT_EQ(raise.source, ProjectOpening::Source::kPoints);
    ASSERT_EQ(raise.points.size(), 3u);
    EXPECT_EQ(raise.points[2], (std::array<double, 2>{2.0, 2.0}));
    EXPECT_EQ(raise.bulges, (std::vector<double>{0.0, 0.414, 0.0}));
    ASSERT_EQ(raise.piece_stresses.size(), 2u);
    EXPECT_EQ(raise.piece_stresses[0].last, 1);
    EXPECT_EQ(raise.piece_stresses[0].sigma_yy, 1.5);
    EXPECT_EQ(raise.piece_stresses[1].first, 2);
    EXPECT_EQ(raise.piece_stresses[1].sigma_xx, -1.0);

    EXPECT_EQ(project.openings[2].dxf_path, drawing);  // an absolute path is taken as it is
    EXPECT_EQ(project.openings[2].layer, "0");
}

// The sections of a small good project, in the file's order; a case replaces one of them.
struct Sections {
    std::string top = "title = \"Shaft\"\n";
    std::string rock = "[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n";
    std::string strength;
    std::string field = "[field]\ntype = \"uniform\"\nsigma_xx = 30.0\nsigma_yy = 20.0\n";
    std::string mesh = "[mesh]\nelement_length = 0.25\n";
    std::string openings =
        "[[opening]]\nname = \"shaft\"\ncircle = { centre = [12.0, -3.0], radius = 2.5 }\n";
    std::string query_lines;

    std::string text() const {
        return top + rock + strength + field + mesh + openings + query_lines;
    }
};

// A rock's strength section and the constants it must give.
struct StrengthCase {
    const char *name;
    const char *section;
    RockStrength expected;
    double tolerance;  // of mb, s and a
    bool from_gsi;
};

TEST_F(ProjectFileTest, EveryFormOfTheStrength) {
    const StrengthCase cases[] = {
        // Worked apart from the reader, from the 2002 formulas: 10 e^(-55/28), e^(-55/9), 1/2 +
        // (e^-3 - e^(-20/3))/6.
        {"GsiOfAJointedRockMass",
         "criterion = \"hoek-brown\"\nucs = 80.0\ngsi = 45\nmi = 10\n",
         {StrengthCriterion::kHoekBrown, 80.0, 1.40256, 0.00221808, 0.508086, false, 0, 0, 0},
         5e-6,
         true},
        // A blasted mass: the disturbance shrinks the denominators to 14 and 6.
        {"GsiOfABlastedRockMass",
         "criterion = \"hoek-brown\"\nucs = 80.0\ngsi = 50\nmi = 10\ndisturbance = 1.0\n",
         {StrengthCriterion::kHoekBrown, 80.0, 0.281157, 2.40369e-4, 0.505734, false, 0, 0, 0},
         5e-6,
         true},
        // Intact rock: mb = mi, s = 1 and a = 0.5, whatever the disturbance.
        {"GsiOfIntactRock",
         "criterion = \"hoek-brown\"\nucs = 80.0\ngsi = 100\nmi = 12\ndisturbance = 0.7\n",
         {StrengthCriterion::kHoekBrown, 80.0, 12.0, 1.0, 0.5, false, 0, 0, 0},
         1e-12,
         true},
        {"ConstantsGivenDirectly",
         "criterion = \"hoek-brown\"\nucs = 50.0\nmb = 2.5\ns = 0.004\na = 0.52\n",
         {StrengthCriterion::kHoekBrown, 50.0, 2.5, 0.004, 0.52, false, 0, 0, 0},
         0.0,
         false},
        {"OriginalFormOfTheCardModels",
         "criterion = \"hoek-brown\"\nform = \"original\"\nucs = 60.0\nm = 7.0\ns = 0.0\n",
         {StrengthCriterion::kHoekBrown, 60.0, 7.0, 0.0, 0.5, true, 0, 0, 0},
         0.0,
         false},
        {"MohrCoulomb",
         "criterion = \"mohr-coulomb\"\ncohesion = 5.0\nfriction_angle = 35\n"
         "tensile_strength = 1.5\n",
         {StrengthCriterion::kMohrCoulomb, 0.0, 0.0, 0.0, 0.5, false, 5.0, 35.0, 1.5},
         0.0,
         false},
        {"MohrCoulombWithoutTensileStrength",
         "criterion = \"mohr-coulomb\"\ncohesion = 0\nfriction_angle = 0\n",
         {StrengthCriterion::kMohrCoulomb, 0.0, 0.0, 0.0, 0.5, false, 0.0, 0.0, 0.0},
         0.0,
         false},
    };
    for (const StrengthCase &c : cases) {
        SCOPED_TRACE(c.name);
        Sections sections;
        sections.strength = std::string("[strength]\n") + c.section;
        const ProjectStrength strength = read_good(sections.text()).strength;
        const RockStrength &rock = strength.rock, &expected = c.expected;
        EXPECT_EQ(rock.criterion, expected.criterion);
        EXPECT_EQ(rock.ucs, expected.ucs);
        EXPECT_NEAR(rock.mb, expected.mb, c.tolerance);
        EXPECT_NEAR(rock.s, expected.s, c.tolerance);
        EXPECT_NEAR(rock.a, expected.a, c.tolerance);
        EXPECT_EQ(rock.original, expected.original);
        EXPECT_EQ(rock.cohesion, expected.cohesion);
        EXPECT_EQ(rock.friction_angle_deg, expected.friction_angle_deg);
        EXPECT_EQ(rock.tensile_strength, expected.tensile_strength);
        EXPECT_EQ(strength.from_gsi, c.from_gsi);
    }
}
// A bad project: one section replaced, and the message it must give after "PATH:LINE: ". The
// line is the one marked "#<", or the first when none is marked. "{folder}" stands for the
// project's folder.
struct BadCase {
    const char *name;
    std::string Sections::*section;
    std::string text;
    const char *message;
};

const char *const kCircle = "circle = { centre = [0.0, 0.0], radius = 1.0 }\n";
const std::string kHoekBrown = "[strength]\ncriterion = \"hoek-brown\"\nucs = 100.0\n";
const std::string kMohrCoulomb = "[strength]\ncriterion = \"mohr-coulomb\"\ncohesion = 1.0\n";
const std::string kGravity = "[field]\ntype = \"gravity\"\nunit_weight = 0.027\n";
const std::string kOpening = "[[opening]]\nname = \"a\"\n";
const std::string kLine = "[[query_line]]\nname = \"pillar\"\nfrom = [0, 0]\n";
// The section with its first line marked.
std::string marked(const std::string &section) {
    return section.substr(0, section.find('\n')) + " #<" + section.substr(section.find('\n'));
}

const std::string kFourPoints = kOpening + "points = [[0, 0], [1, 0], [1, 1], [0, 1]]\n";

const BadCase kBadCases[] = {
    {"MissingTitle", &Sections::top, "", "title: missing"},
    {"TitleNotAString", &Sections::top, "title = 5 #<\n", "title: must be a string"},
    {"UnknownTopKey", &Sections::top, "title = \"T\"\ncolour = \"red\" #<\n",
     "colour: unknown key"},
    // A quoted key may hold any character; the message stays one line.
    {"UnknownKeyWithALineEnd", &Sections::top, "title = \"T\"\n\"a\\nb\" = 1 #<\n",
     "a\\x0Ab: unknown key"},
    {"UnknownKeyBeyondAscii", &Sections::top, "title = \"T\"\n\"\xC3\xA9\" = 1 #<\n",
     "\xC3\xA9: unknown key"},
    {"EmptyUnit", &Sections::top, "title = \"T\"\nunits = { length = \"\" } #<\n",
     "units.length: must not be empty"},
    {"UnknownUnit", &Sections::top,
     "title = \"T\"\nunits = { length = \"ft\", force = \"kN\" } #<\n", "units.force: unknown key"},
    // 16 characters fit the figure's labels; 17 would not be refused by the plotting library
    // before a longer label leaves a blank figure.
    {"UnitLongerThanTheFiguresLabels", &Sections::top,
     "title = \"T\"\nunits = { length = \"m\", stress = \"megapascals (MPa)\" } #<\n",
     "units.stress: must be at most 16 characters, as the figure's labels have room for"},
    {"UnitsNotATable", &Sections::top, "title = \"T\"\nunits = \"SI\" #<\n",
     "units: must be a table"},

    {"MissingRock", &Sections::rock, "", "rock: missing"},
    {"MissingPoissonRatio", &Sections::rock, "[rock] #<\nyoung_modulus = 1.0\n",
     "rock.poisson_ratio: missing"},
    {"ZeroModulus", &Sections::rock, "[rock]\nyoung_modulus = 0.0 #<\npoisson_ratio = 0.2\n",
     "rock.young_modulus: must be in [1e-06, 1e+12]"},
    {"ModulusAsText", &Sections::rock, "[rock]\nyoung_modulus = \"2e4\" #<\npoisson_ratio = 0.2\n",
     "rock.young_modulus: must be a number"},
    {"InfiniteModulus", &Sections::rock, "[rock]\nyoung_modulus = inf #<\npoisson_ratio = 0.2\n",
     "rock.young_modulus: must be a finite number"},
    {"PoissonRatioOfMinusOne", &Sections::rock,
     "[rock]\nyoung_modulus = 1.0\npoisson_ratio = -1 #<\n",
     "rock.poisson_ratio: must be in (-1, 0.5)"},
    {"PoissonRatioAboveAHalf", &Sections::rock,
     "[rock]\nyoung_modulus = 1.0\npoisson_ratio = 0.5000001 #<\n",
     "rock.poisson_ratio: must be in (-1, 0.5)"},
    // Values that no rock has, from which the kernels would give -nan displacements.
    {"ModulusBelowAnyRocks", &Sections::rock,
     "[rock]\nyoung_modulus = 1e-307 #<\npoisson_ratio = 0.2\n",
     "rock.young_modulus: must be in [1e-06, 1e+12]"},
    // Incompressible: the equations of the fictitious loads are singular.
    {"PoissonRatioOfAHalf", &Sections::rock,
     "[rock]\nyoung_modulus = 1.0\npoisson_ratio = 0.5 #<\n",
     "rock.poisson_ratio: must be in (-1, 0.5)"},
    {"UnknownRockKey", &Sections::rock,
     "[rock]\nyoung_modulus = 1.0\npoisson_ratio = 0.2\ndensity = 2.7 #<\n",
     "rock.density: unknown key"},

    {"MissingCriterion", &Sections::strength, "[strength] #<\nucs = 1.0\n",
     "strength.criterion: missing"},
    {"UnknownCriterion", &Sections::strength, "[strength]\ncriterion = \"griffith\" #<\n",
     "strength.criterion: must be \"hoek-brown\" or \"mohr-coulomb\""},
    {"ZeroUcs", &Sections::strength,
     "[strength]\ncriterion = \"hoek-brown\"\nucs = 0.0 #<\ngsi = 50\nmi = 10\n",
     "strength.ucs: must be in [1e-06, 1e+12]"},
    {"MissingUcs", &Sections::strength, "[strength] #<\ncriterion = \"hoek-brown\"\nmb = 1\n",
     "strength.ucs: missing"},
    {"GsiAbove100", &Sections::strength, (kHoekBrown + "gsi = 100.5 #<\nmi = 10\n"),
     "strength.gsi: must be in [0, 100]"},
    {"NegativeGsi", &Sections::strength, (kHoekBrown + "gsi = -1 #<\nmi = 10\n"),
     "strength.gsi: must be in [0, 100]"},
    {"ZeroMi", &Sections::strength, (kHoekBrown + "gsi = 50\nmi = 0 #<\n"),
     "strength.mi: must be in [1, 50]"},
    {"MissingMi", &Sections::strength, marked(kHoekBrown) + "gsi = 50\n", "strength.mi: missing"},
    {"DisturbanceAboveOne", &Sections::strength,
     (kHoekBrown + "gsi = 50\nmi = 10\ndisturbance = 1.1 #<\n"),
     "strength.disturbance: must be in [0, 1]"},
    {"GsiAndMbBoth", &Sections::strength,
     (kHoekBrown + "gsi = 50\nmi = 10\nmb = 2.0 #<\ns = 0.1\na = 0.5\n"),
     "strength.mb: give either gsi, mi and disturbance or mb, s and a, not both"},
    {"NeitherGsiNorMb", &Sections::strength, marked(kHoekBrown),
     "strength: a Hoek-Brown strength needs gsi and mi, or mb, s and a"},
    {"ZeroMb", &Sections::strength, (kHoekBrown + "mb = 0 #<\ns = 0.1\na = 0.5\n"),
     "strength.mb: must be in [1e-06, 50]"},
    {"NegativeS", &Sections::strength, (kHoekBrown + "mb = 1\ns = -0.1 #<\na = 0.5\n"),
     "strength.s: must be in [0, 1]"},
    {"AOfOne", &Sections::strength, (kHoekBrown + "mb = 1\ns = 0.1\na = 1 #<\n"),
     "strength.a: must be in (0, 1)"},
    {"MissingA", &Sections::strength, marked(kHoekBrown) + "mb = 1\ns = 0.1\n",
     "strength.a: missing"},
    {"MWithoutTheOriginalForm", &Sections::strength, (kHoekBrown + "m = 10 #<\ns = 1\n"),
     "strength.m: m belongs to form = \"original\"; give mb for the generalised form"},
    {"UnknownForm", &Sections::strength, (kHoekBrown + "form = \"modified\" #<\n"),
     "strength.form: must be \"original\" (or left out for the generalised form)"},
    {"GsiInTheOriginalForm", &Sections::strength,
     (kHoekBrown + "form = \"original\"\nm = 10\ns = 1\ngsi = 50 #<\n"),
     "strength.gsi: not a key of the original Hoek-Brown form"},
    {"ZeroMOfTheOriginalForm", &Sections::strength,
     (kHoekBrown + "form = \"original\"\nm = 0 #<\ns = 1\n"), "strength.m: must be in [1e-06, 50]"},
    {"GsiOfMohrCoulomb", &Sections::strength, (kMohrCoulomb + "friction_angle = 30\ngsi = 50 #<\n"),
     "strength.gsi: not a key of a Mohr-Coulomb strength"},
    {"NegativeCohesion", &Sections::strength,
     "[strength]\ncriterion = \"mohr-coulomb\"\ncohesion = -1 #<\nfriction_angle = 30\n",
     "strength.cohesion: must be in [0, 1e+12]"},
    // Each would give infinite strength factors.
    {"FrictionAngleNearlyVertical", &Sections::strength,
     (kMohrCoulomb + "friction_angle = 89.9999999 #<\n"),
     "strength.friction_angle: must be in [0, 80]"},
    {"UcsOfTheLeastDouble", &Sections::strength,
     "[strength]\ncriterion = \"hoek-brown\"\nucs = 5e-324 #<\ngsi = 50\nmi = 10\n",
     "strength.ucs: must be in [1e-06, 1e+12]"},
    {"MiOfTheLeastDouble", &Sections::strength, (kHoekBrown + "gsi = 50\nmi = 5e-324 #<\n"),
     "strength.mi: must be in [1, 50]"},
    {"FrictionAngleOf90", &Sections::strength, (kMohrCoulomb + "friction_angle = 90 #<\n"),
     "strength.friction_angle: must be in [0, 80]"},
    {"NegativeTensileStrength", &Sections::strength,
     (kMohrCoulomb + "friction_angle = 30\ntensile_strength = -0.5 #<\n"),
     "strength.tensile_strength: must be in [0, 1e+12]"},

    {"MissingField", &Sections::field, "", "field: missing"},
    {"UnknownFieldType", &Sections::field, "[field]\ntype = \"lithostatic\" #<\n",
     "field.type: must be \"uniform\" or \"gravity\""},
    {"MissingSigmaYy", &Sections::field, "[field] #<\ntype = \"uniform\"\nsigma_xx = 1\n",
     "field.sigma_yy: missing"},
    {"SigmaOfAGravityField", &Sections::field, (kGravity + "k_ratio = 1\nsigma_xx = 3 #<\n"),
     "field.sigma_xx: not a key of a gravity field"},
    {"MissingKRatio", &Sections::field, marked(kGravity), "field.k_ratio: missing"},
    // A key one slip from a known one is told it; a key like none is not.
    {"KeyOneLetterFromAKnownOne", &Sections::field, (kGravity + "k_ration = 1 #<\n"),
     "field.k_ration: not a key of a gravity field; did you mean k_ratio?"},
    {"KeyTwoLettersFromAKnownOne", &Sections::rock,
     "[rock]\nyoung_modulus = 1.0\npoisson_ratio = 0.2\nyoungs_modulu = 2 #<\n",
     "rock.youngs_modulu: unknown key; did you mean young_modulus?"},

    {"MissingMesh", &Sections::mesh, "", "mesh: missing"},
    {"ZeroElementLength", &Sections::mesh, "[mesh]\nelement_length = 0 #<\n",
     "mesh.element_length: must be > 0"},
    {"UnknownSymmetry", &Sections::mesh, "[mesh]\nelement_length = 1\nsymmetry = \"z_axis\" #<\n",
     "mesh.symmetry: must be \"none\", \"x_axis\", \"y_axis\", \"both\" or \"half_turn\""},
    {"GradingAsText", &Sections::mesh, "[mesh]\nelement_length = 1\ngrading = \"yes\" #<\n",
     "mesh.grading: must be true or false"},

    {"NoOpening", &Sections::openings, "",
     "opening: at least one [[opening]] is needed, or a [ground] profile"},
    {"OpeningNotAnArray", &Sections::openings, "[opening] #<\nname = \"a\"\n",
     "opening: must be an array of tables ([[opening]])"},
    {"OpeningWithoutOutline", &Sections::openings, "[[opening]] #<\nname = \"a\"\n",
     "opening[0]: needs one of dxf, circle, ellipse or points"},
    {"OpeningWithTwoOutlines", &Sections::openings,
     (kOpening + kCircle + "points = [[0, 0], [1, 1]] #<\n"),
     "opening[0].points: give only one of dxf, circle, ellipse or points (circle is given)"},
    {"MissingOpeningName", &Sections::openings, (std::string("[[opening]] #<\n") + kCircle),
     "opening[0].name: missing"},
    {"EmptyOpeningName", &Sections::openings,
     (std::string("[[opening]]\nname = \"\" #<\n") + kCircle),
     "opening[0].name: must not be empty"},
    {"TwoOpeningsOfOneName", &Sections::openings,
     (kOpening + kCircle + "[[opening]]\nname = \"a\" #<\n" + kCircle),
     "opening[1].name: \"a\" is the name of opening[0] already"},
    {"UnknownOpeningKey", &Sections::openings, (kOpening + kCircle + "depth = 3 #<\n"),
     "opening[0].depth: unknown key"},
    {"ZeroRadiusOfTheSecondOpening", &Sections::openings,
     (kOpening + kCircle +
      "[[opening]]\nname = \"b\"\ncircle = { centre = [0, 0], radius = 0 } #<\n"),
     "opening[1].circle.radius: must be > 0"},
    {"CircleWithoutCentre", &Sections::openings, (kOpening + "circle = { radius = 1 } #<\n"),
     "opening[0].circle.centre: missing"},
    {"CentreOfOneNumber", &Sections::openings,
     (kOpening + "circle = { centre = [1.0], radius = 1 } #<\n"),
     "opening[0].circle.centre: must be an array of two numbers [x, y]"},
    {"ZeroSemiAxis", &Sections::openings,
     (kOpening + "ellipse = { centre = [0, 0], semi_axes = [2.0, 0.0] } #<\n"),
     "opening[0].ellipse.semi_axes[1]: must be > 0"},
    {"EllipseWithRadius", &Sections::openings,
     (kOpening + "ellipse = { centre = [0, 0], semi_axes = [2, 1], radius = 1 } #<\n"),
     "opening[0].ellipse.radius: unknown key"},
    {"OnePoint", &Sections::openings, (kOpening + "points = [[0.0, 0.0]] #<\n"),
     "opening[0].points: must be an array of at least two points [x, y]"},
    {"PointWithText", &Sections::openings, (kOpening + "points = [[0, 0], [1, \"a\"]] #<\n"),
     "opening[0].points[1][1]: must be a number"},
    {"FewerBulgesThanPoints", &Sections::openings,
     (kOpening + "points = [[0, 0], [1, 0], [1, 1]]\nbulges = [0, 0] #<\n"),
     "opening[0].bulges: must hold one bulge per point (3 points, 2 bulges)"},
    {"BulgesOfACircle", &Sections::openings, (kOpening + kCircle + "bulges = [0] #<\n"),
     "opening[0].bulges: belongs with points"},
    {"LayerOfACircle", &Sections::openings, (kOpening + kCircle + "layer = \"A\" #<\n"),
     "opening[0].layer: belongs with dxf"},
    {"DrawingThatIsNotThere", &Sections::openings,
     (kOpening + "dxf = \"absent.dxf\" #<\nlayer = \"A\"\n"),
     "opening[0].dxf: no such file: {folder}/absent.dxf"},
    {"DrawingThatIsAFolder", &Sections::openings, (kOpening + "dxf = \".\" #<\nlayer = \"A\"\n"),
     "opening[0].dxf: is a folder, not a drawing: {folder}/."},
    {"DrawingThatIsADevice", &Sections::openings,
     (kOpening + "dxf = \"/dev/zero\" #<\nlayer = \"A\"\n"),
     "opening[0].dxf: is not a regular file: /dev/zero"},
    {"DrawingWithoutLayer", &Sections::openings, marked(kOpening) + "dxf = \"drawing.dxf\"\n",
     "opening[0].layer: missing"},
    {"PressureAsText", &Sections::openings, (kOpening + kCircle + "pressure = \"1\" #<\n"),
     "opening[0].pressure: must be a number"},
    {"PieceStressesEndingBeforeTheyStart", &Sections::openings,
     (kFourPoints + "piece_stresses = [{ first = 2, last = 1, sigma_xx = 1, sigma_yy = 1 }] #<\n"),
     "opening[0].piece_stresses[0].last: must be from 2 to 3"},
    {"PieceStressesBeyondTheLastPiece", &Sections::openings,
     (kFourPoints + "piece_stresses = [{ first = 0, last = 4, sigma_xx = 1, sigma_yy = 1 }] #<\n"),
     "opening[0].piece_stresses[0].last: must be from 0 to 3"},
    {"PieceStressWithoutSigmaYy", &Sections::openings,
     (kFourPoints + "piece_stresses = [{ first = 0, last = 1, sigma_xx = 1 }] #<\n"),
     "opening[0].piece_stresses[0].sigma_yy: missing"},
    {"PieceAsAFloat", &Sections::openings,
     (kFourPoints +
      "piece_stresses = [{ first = 0.0, last = 1, sigma_xx = 1, sigma_yy = 1 }] #<\n"),
     "opening[0].piece_stresses[0].first: must be an integer"},

    {"QueryLineWithoutTo", &Sections::query_lines, marked(kLine), "query_line[0].to: missing"},
    {"QueryLineOfNoLength", &Sections::query_lines, (kLine + "to = [0.0, 0.0] #<\n"),
     "query_line[0].to: must differ from query_line[0].from"},
    {"QueryLineOfOnePoint", &Sections::query_lines, (kLine + "to = [1, 0]\npoints = 1 #<\n"),
     "query_line[0].points: must be from 2 to 10000"},
    {"QueryPointsAsAFloat", &Sections::query_lines, (kLine + "to = [1, 0]\npoints = 101.0 #<\n"),
     "query_line[0].points: must be an integer"},
    {"QueryLineNameWithASlash", &Sections::query_lines,
     "[[query_line]]\nname = \"pillar/left\" #<\nfrom = [0, 0]\nto = [1, 0]\n",
     "query_line[0].name: may hold only letters, digits, '-', '_' and '.', since it names files"},
    {"EmptyQueryLineName", &Sections::query_lines,
     "[[query_line]]\nname = \"\" #<\nfrom = [0, 0]\nto = [1, 0]\n",
     "query_line[0].name: must not be empty"},
    {"QueryLinesDifferingOnlyInCase", &Sections::query_lines,
     (kLine + "to = [1, 0]\n[[query_line]]\nname = \"Pillar\" #<\nfrom = [0, 0]\nto = [1, 0]\n"),
     "query_line[1].name: \"Pillar\" differs from query_line[0]'s \"pillar\" only in case: their "
     "files would be one on a case-blind file system"},
    {"TwoQueryLinesOfOneName", &Sections::query_lines,
     (kLine + "to = [1, 0]\n[[query_line]]\nname = \"pillar\" #<\nfrom = [0, 0]\nto = [1, 0]\n"),
     "query_line[1].name: \"pillar\" is the name of query_line[0] already"},
};

// The line marked "#<" in `text`, else 1.
int marked_line(const std::string &text) {
    const size_t mark = text.find("#<");
    if (mark == std::string::npos) return 1;
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + mark, '\n'));
}

std::string replace_folder(std::string message, const std::string &folder) {
    const size_t place = message.find("{folder}");
    return place == std::string::npos ? message : message.replace(place, 8, folder);
}

TEST_F(ProjectFileTest, EveryBadProjectNamesItsKeyAndLine) {
    write_text_file(folder_.file("drawing.dxf"), "0\nEOF\n");
    for (const BadCase &c : kBadCases) {
        SCOPED_TRACE(c.name);
        Sections sections;
        sections.*c.section = c.text;
        const std::string text = sections.text();
        Project project;
        project.title = "untouched";
        const Status status = read_text(text, &project);
        EXPECT_EQ(status.message(), folder_.file("project.toml") + ":" +
                                        std::to_string(marked_line(text)) + ": " +
                                        replace_folder(c.message, folder_.path()));
        EXPECT_EQ(project.title, "untouched");  // a refused file leaves the project as it was
    }
}
// TOML that does not parse gives toml++'s own description at the line of the fault.
TEST_F(ProjectFileTest, SyntaxErrorsGiveTheParsersMessageAndLine) {
    const std::string cases[] = {
        "title = \"Unterminated #<\n",
        "title = \"T\"\n[rock]\nyoung_modulus = 1.0\nyoung_modulus = 2.0 #<\n",
        "title = \"T\"\npoints = [1, 2,, 3] #<\n",
        "title = \"T\"\n\n\"\xC3\x28\" = 1 #<\n",  // not UTF-8
        "title = \"\\\xC3\xA9\" #<\n",             // no escape
        "titl\xC7\x99 #<\nyo]\n",  // a key beyond ASCII, which the parser itself cannot take
    };
    for (const std::string &text : cases) {
        SCOPED_TRACE(text);
        Project project;
        const std::string message = read_text(text, &project).message();
        const std::string prefix =
            folder_.file("project.toml") + ":" + std::to_string(marked_line(text)) + ": ";
        EXPECT_EQ(message.substr(0, prefix.size()), prefix) << message;
        EXPECT_GT(message.size(), prefix.size() + 5) << message;  // a description follows
        EXPECT_EQ(message.find('\n'), std::string::npos);
    }
}

TEST_F(ProjectFileTest, FilesThatCannotBeRead) {
    Project project;
    const std::string absent = folder_.file("absent.toml");
    EXPECT_EQ(read_project(absent, &project).message(),
              absent + ": cannot open the project file: No such file or directory");
    EXPECT_EQ(read_project(folder_.path(), &project).message(),
              folder_.path() + ": a folder, not a project file");
    // A stream without end is refused once it passes any project's size.
    EXPECT_EQ(read_project("/dev/zero", &project).message(),
              "/dev/zero: more than 16 MiB: not a project file");
}
// Characters beyond ASCII in every kind of string, and in comments, read as they are written.
TEST_F(ProjectFileTest, TextBeyondAsciiInEveryKindOfString) {
    const struct {
        const char *title;  // as written after "title = "
        const char *value;
    } cases[] = {
        {"\"Galer\xC3\xAD"
         "a norte \xE2\x9C\x93 \xF0\x9D\x9C\x8E\"  # \xE2\x80\x94 \xC3\xA9",
         "Galer\xC3\xAD"
         "a norte \xE2\x9C\x93 \xF0\x9D\x9C\x8E"},
        {"'C:\\drift \"\xC3\x91\"'", "C:\\drift \"\xC3\x91\""},
        // A line-ending backslash, then a character that the parser once took for whitespace.
        {"\"\"\"\\\n   \xC2\xA7"
         "1 \\u00e9\"\"\"",
         "\xC2\xA7"
         "1 \xC3\xA9"},
        {"'''\n\xC3\x89tage 'x' \\ ''''", "\xC3\x89tage 'x' \\ '"},
        {"\"\"\"\xD0\xA2\"\"\"\"\"", "\xD0\xA2\"\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        Sections sections;
        sections.top = std::string("title = ") + c.title + "\n";
        EXPECT_EQ(read_good(sections.text()).title, c.value);
    }
    Sections marked;
    marked.top = "\xEF\xBB\xBFtitle = \"T\"\n";  // a byte-order mark may open the file
    EXPECT_EQ(read_good(marked.text()).title, "T");
}

TEST_F(ProjectFileTest, CharactersBeyondAsciiWhereTomlAllowsNone) {
    const struct {
        const char *text;
        const char *message;
    } cases[] = {
        {"title = \"T\"\ntitl\xC3\xA9 = 1\n",
         ":2: a character beyond ASCII outside a string or a comment, where TOML allows none"},
        {"title = \"T\xC3\"\n", ":1: not UTF-8 text"},
        {"# \xED\xA0\x80\ntitle = \"T\"\n", ":1: not UTF-8 text"},  // a surrogate
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        Project project;
        EXPECT_EQ(read_text(c.text, &project).message(), folder_.file("project.toml") + c.message);
    }
}
}  // namespace
