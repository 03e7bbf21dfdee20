// card_conversion_test.cpp: card models converted to projects and read back, against the card
#include "project/card_conversion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "project/project_file.h"
#include "tests/support/files.h"

namespace {
// Far more than any model here holds.
constexpr int32_t kCapacity = 100000;

// What a card model must become: its openings, whether they are closed loops (else chains that
// the mirrors close) and the project's symmetry.
struct ExpectedProject {
    const char *file;
    size_t openings;
    bool closed;
    ProjectSymmetry symmetry;
};

constexpr ProjectSymmetry kBoth = ProjectSymmetry::kBoth;
const ExpectedProject kExamples[] = {
    {"01-circular-opening.dat", 1, true, ProjectSymmetry::kNone},
    {"02-horseshoe-tunnel-at-depth.dat", 1, true, ProjectSymmetry::kNone},
    {"03-inclined-elliptical-cavern.dat", 1, true, ProjectSymmetry::kNone},
    {"04-twin-tunnels-with-support.dat", 2, true, ProjectSymmetry::kNone},
    {"05-shaft-quarter-model.dat", 1, false, kBoth},
    {"06-inclined-stope-half-turn.dat", 1, false, ProjectSymmetry::kHalfTurn},
    {"07-square-opening.dat", 1, false, kBoth},
    {"ellipse.dat", 1, false, kBoth},
    {"kirsch-circle.dat", 1, false, kBoth},
    {"lame-hydrostatic.dat", 1, false, kBoth},
    {"lame-pressurised.dat", 1, false, kBoth},
    {"square-r02.dat", 1, false, kBoth},
    {"square-r04.dat", 1, false, kBoth},
    {"stadium.dat", 1, false, kBoth},
    {"twin-hydrostatic-1.25.dat", 1, false, kBoth},
    {"twin-hydrostatic-1.5.dat", 1, false, kBoth},
    {"twin-hydrostatic-2.dat", 1, false, kBoth},
    {"twin-hydrostatic-3.dat", 1, false, kBoth},
    {"twin-hydrostatic-4.dat", 1, false, kBoth},
    {"twin-uniaxial-1.25.dat", 1, false, kBoth},
    {"twin-uniaxial-1.5.dat", 1, false, kBoth},
    {"twin-uniaxial-2.dat", 1, false, kBoth},
    {"twin-uniaxial-3.dat", 1, false, kBoth},
};

CardModel read_card(const std::string &path) {
    testing::internal::CaptureStdout();  // the reader's console lines
    testing::internal::CaptureStderr();  // and its warnings
    CardModel card = read_card_model(path.c_str(), kCapacity);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return card;
}

// The card converted and read back as a project.
Project converted(const CardModel &card) {
    std::string text;
    Status status = card_model_project_text(card, &text);
    EXPECT_TRUE(status.ok()) << status.message();
    Project project;
    status = read_project_text(text, "converted.toml", &project);
    EXPECT_TRUE(status.ok()) << status.message() << "\n" << text;
    return project;
}

// The applied stress (sigma_xx, sigma_yy) of every element: the sum of its records.
std::vector<std::array<float, 2>> card_stresses(const CardModel &card) {
    std::vector<std::array<float, 2>> stresses(card.start_x.size(), {0.0f, 0.0f});
    for (const AppliedStress &applied : card.applied_stresses) {
        for (int32_t j = applied.first; j <= applied.last; ++j) {
            stresses[j - 1][0] += applied.press_x;
            stresses[j - 1][1] += applied.press_y;
        }
    }
    return stresses;
}

void expect_constants_of_card(const CardModel &card, const Project &project) {
    EXPECT_EQ(static_cast<float>(project.young_modulus), card.youngs_modulus);
    EXPECT_EQ(static_cast<float>(project.poisson_ratio), card.poisson_ratio);
    const RockStrength &rock = project.strength.rock;
    if (card.ucs == 0.0f) {
        EXPECT_EQ(rock.criterion, StrengthCriterion::kNone);
    } else {
        EXPECT_EQ(rock.criterion, StrengthCriterion::kHoekBrown);
        EXPECT_TRUE(rock.original);
        EXPECT_EQ(static_cast<float>(rock.ucs), card.ucs);
        EXPECT_EQ(static_cast<float>(rock.mb), card.hb_m);
        EXPECT_EQ(static_cast<float>(rock.s), card.hb_s);
        EXPECT_EQ(rock.a, 0.5);
    }
    const ProjectField &field = project.field;
    EXPECT_EQ(field.gravitational, card.field_stress_mode != 1);
    if (field.gravitational) {
        EXPECT_EQ(static_cast<float>(field.unit_weight), card.unit_weight);
        EXPECT_EQ(static_cast<float>(field.k_ratio), card.k_ratio);
        EXPECT_EQ(field.surface_elevation, 0.0);  // so that depth = -y = the card's y
    } else {
        EXPECT_EQ(static_cast<float>(field.sigma_xx), card.uniform_sxx);
        EXPECT_EQ(static_cast<float>(field.sigma_yy), card.uniform_syy);
        EXPECT_EQ(field.tau_xy, 0.0);
    }
}

// The openings' points are the card's element ends, in order, one piece per element (y negated
// in a gravitational field), and every piece carries its element's applied stress.
void expect_elements_of_card(const CardModel &card, const Project &project, bool closed) {
    const float sign = card.field_stress_mode == 1 ? 1.0f : -1.0f;
    const std::vector<std::array<float, 2>> applied = card_stresses(card);
    double longest = 0.0;
    size_t element = 0;
    for (const ProjectOpening &opening : project.openings) {
        SCOPED_TRACE(opening.name);
        ASSERT_EQ(opening.source, ProjectOpening::Source::kPoints);
        EXPECT_TRUE(opening.bulges.empty());  // straight elements
        const size_t pieces = closed ? opening.points.size() : opening.points.size() - 1;
        ASSERT_LE(element + pieces, card.start_x.size());
        std::vector<std::array<double, 2>> stresses(pieces, {opening.pressure, opening.pressure});
        for (const PieceStress &piece : opening.piece_stresses) {
            for (int32_t k = piece.first; k <= piece.last; ++k) {
                stresses[k][0] += piece.sigma_xx;
                stresses[k][1] += piece.sigma_yy;
            }
        }
        // The ends of a chain the mirrors close are put on the mirror lines: within a rounding
        // of the 32-bit ends; every other point is the card's own, exactly.
        const auto expect_point = [&](const std::array<double, 2> &point, double x, double y,
                                      bool chain_end) {
            if (chain_end) {
                EXPECT_NEAR(point[0], x, 1e-5 * (1.0 + std::fabs(x)));
                EXPECT_NEAR(point[1], y, 1e-5 * (1.0 + std::fabs(y)));
            } else {
                EXPECT_EQ(point[0], static_cast<double>(x));
                EXPECT_EQ(point[1], static_cast<double>(y));
            }
        };
        for (size_t k = 0; k < pieces; ++k, ++element) {
            SCOPED_TRACE(element + 1);
            expect_point(opening.points[k], card.start_x[element], sign * card.start_y[element],
                         !closed && k == 0);
            EXPECT_EQ(static_cast<float>(stresses[k][0]), applied[element][0]);
            EXPECT_EQ(static_cast<float>(stresses[k][1]), applied[element][1]);
            longest =
                std::max(longest, std::hypot(double(card.end_x[element]) - card.start_x[element],
                                             double(card.end_y[element]) - card.start_y[element]));
        }
        if (!closed) {
            expect_point(opening.points.back(), card.end_x[element - 1],
                         sign * card.end_y[element - 1], true);
        }
    }
    EXPECT_EQ(element, card.start_x.size());
    // One element per piece: the target length just above the longest element, no grading.
    EXPECT_GE(project.mesh.element_length, longest);
    EXPECT_LE(project.mesh.element_length, longest * 1.00001);
    EXPECT_FALSE(project.mesh.grading);
}

TEST(CardConversionTest, EveryExampleReadsBackAsItsCardModel) {
    size_t models = 0;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(EXAMPLES_DIR)) {
        if (entry.path().extension() != ".dat") continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        const ExpectedProject *expected = nullptr;
        for (const ExpectedProject &e : kExamples) {
            if (name == e.file) expected = &e;
        }
        ASSERT_NE(expected, nullptr) << "a new example: add it to kExamples";
        ++models;
        const CardModel card = read_card(entry.path().string());
        const Project project = converted(card);
        EXPECT_EQ(project.title, card.title);
        EXPECT_EQ(project.mesh.symmetry, expected->symmetry);
        ASSERT_EQ(project.openings.size(), expected->openings);
        expect_constants_of_card(card, project);
        expect_elements_of_card(card, project, expected->closed);
    }
    EXPECT_EQ(models, std::size(kExamples));
}

// Partial, overlapping and unequal applied stresses become piece_stresses, a pressure on a whole
// opening its pressure; the title's quote, backslash and Latin-1 byte survive as TOML text.
TEST(CardConversionTest, PieceStressesAndAnAwkwardTitle) {
    TempFolder folder("card-conversion-");
    const std::string path = write_text_file(folder.file("two.dat"),
                                             "'SHAFT \"A\" \\ PILLAR \xE9'\n"
                                             "1 6 0 0 20 0   0.5 20000. 0.25 0. 0. 0.\n"
                                             "10. 20.\n"
                                             "6  0. 0.   0. 180.  2. 1. 0.\n"
                                             "6  0. 0. 180. 360.  2. 1. 0.\n"
                                             "1  10. 2. 12. 2. 0. 0. 0.\n"
                                             "1  12. 2. 12. 0. 0. 0. 0.\n"
                                             "1  12. 0. 10. 0. 0. 0. 0.\n"
                                             "1  10. 0. 10. 2. 0. 0. 0.\n"
                                             "1 6 2. 2.\n"
                                             "4 9 1. 0.5\n"
                                             "13 16 3. 3.\n"
                                             "0 0 0. 0.\n");
    const CardModel card = read_card(path);
    const Project project = converted(card);
    EXPECT_EQ(project.title, "SHAFT \"A\" \\ PILLAR \xC3\xA9");
    ASSERT_EQ(project.openings.size(), 2u);
    EXPECT_FALSE(project.openings[0].piece_stresses.empty());
    EXPECT_TRUE(project.openings[1].piece_stresses.empty());
    EXPECT_EQ(project.openings[1].pressure, 3.0);
    expect_constants_of_card(card, project);
    expect_elements_of_card(card, project, true);
}

TEST(CardConversionTest, ModelsAProjectCannotHold) {
    CardModel empty;
    CardModel lone_y_half_turn;
    lone_y_half_turn.start_x = lone_y_half_turn.start_y = {0.0f};
    lone_y_half_turn.end_x = lone_y_half_turn.end_y = {1.0f};
    lone_y_half_turn.y_axis_symmetry = -1;  // a half turn needs the x-axis code 1
    const struct {
        const CardModel &card;
        const char *message;
    } cases[] = {
        {empty, "the card model has no elements: a project needs an opening"},
        {lone_y_half_turn, "symmetry codes 0 (x axis) and -1 (y axis) have no project symmetry"},
    };
    for (const auto &c : cases) {
        std::string text = "kept";
        EXPECT_EQ(card_model_project_text(c.card, &text).message(), c.message);
        EXPECT_EQ(text, "kept");
    }
}
}  // namespace
