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
// the mirrors close), the project's symmetry, and each opening's outline: a circle, an ellipse,
// or points, how many (a straight or circular record one piece, or two halves past a half turn;
// an elliptical arc that is not whole one piece per element).
struct ExpectedProject {
    const char *file;
    size_t openings;
    bool closed;
    ProjectSymmetry symmetry;
    ProjectOpening::Source source;
    size_t points;
};

constexpr ProjectSymmetry kBoth = ProjectSymmetry::kBoth;
constexpr ProjectOpening::Source kPoints = ProjectOpening::Source::kPoints;
constexpr ProjectOpening::Source kCircle = ProjectOpening::Source::kCircle;
const ExpectedProject kExamples[] = {
    {"01-circular-opening.dat", 1, true, ProjectSymmetry::kNone, kCircle, 0},
    {"02-horseshoe-tunnel-at-depth.dat", 1, true, ProjectSymmetry::kNone, kPoints, 4},
    {"03-inclined-elliptical-cavern.dat", 1, true, ProjectSymmetry::kNone,
     ProjectOpening::Source::kEllipse, 0},
    {"04-twin-tunnels-with-support.dat", 2, true, ProjectSymmetry::kNone, kCircle, 0},
    {"05-shaft-quarter-model.dat", 1, false, kBoth, kPoints, 2},
    {"06-inclined-stope-half-turn.dat", 1, false, ProjectSymmetry::kHalfTurn, kPoints, 17},
    {"07-square-opening.dat", 1, false, kBoth, kPoints, 3},
    {"ellipse.dat", 1, false, kBoth, kPoints, 51},
    {"kirsch-circle.dat", 1, false, kBoth, kPoints, 2},
    {"lame-hydrostatic.dat", 1, false, kBoth, kPoints, 2},
    {"lame-pressurised.dat", 1, false, kBoth, kPoints, 2},
    {"square-r02.dat", 1, false, kBoth, kPoints, 4},
    {"square-r04.dat", 1, false, kBoth, kPoints, 4},
    {"stadium.dat", 1, false, kBoth, kPoints, 3},
    {"twin-hydrostatic-1.25.dat", 1, false, kBoth, kPoints, 2},
    {"twin-hydrostatic-1.5.dat", 1, false, kBoth, kPoints, 2},
    {"twin-hydrostatic-2.dat", 1, false, kBoth, kPoints, 2},
    {"twin-hydrostatic-3.dat", 1, false, kBoth, kPoints, 2},
    {"twin-hydrostatic-4.dat", 1, false, kBoth, kPoints, 2},
    {"twin-uniaxial-1.25.dat", 1, false, kBoth, kPoints, 2},
    {"twin-uniaxial-1.5.dat", 1, false, kBoth, kPoints, 2},
    {"twin-uniaxial-2.dat", 1, false, kBoth, kPoints, 2},
    {"twin-uniaxial-3.dat", 1, false, kBoth, kPoints, 2},
};

CardModel read_card(const std::string &path) {
    testing::internal::CaptureStdout();  // the reader's console lines
    testing::internal::CaptureStderr();  // and its warnings
    CardModel card;
    const Status status = read_card_model(path, kCapacity, &card);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(status.ok()) << status.message();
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

// Distance of q from the piece from p0 to p1 of DXF bulge b: from its line, or its circle.
double distance_from_piece(const std::array<double, 2> &p0, const std::array<double, 2> &p1,
                           double b, double qx, double qy) {
    const double dx = p1[0] - p0[0], dy = p1[1] - p0[1], chord = std::hypot(dx, dy);
    if (b == 0.0) return std::fabs((qx - p0[0]) * dy - (qy - p0[1]) * dx) / chord;
    const double included = 4.0 * std::atan(b);
    const double radius = chord / (2.0 * std::sin(included / 2.0));  // signed: negative clockwise
    const double offset = radius * std::cos(included / 2.0);         // centre left of the chord
    const double cx = 0.5 * (p0[0] + p1[0]) - offset * dy / chord;
    const double cy = 0.5 * (p0[1] + p1[1]) + offset * dx / chord;
    return std::fabs(std::hypot(qx - cx, qy - cy) - std::fabs(radius));
}

// Distance of q from the opening's circle or ellipse, along the normal to first order.
double distance_from_shape(const ProjectOpening &o, double qx, double qy) {
    const double x = qx - o.centre_x, y = qy - o.centre_y;
    if (o.source == ProjectOpening::Source::kCircle) return std::fabs(std::hypot(x, y) - o.radius);
    const double c = std::cos(o.angle_deg * M_PI / 180.0), s = std::sin(o.angle_deg * M_PI / 180.0);
    const double u = (x * c + y * s) / o.semi_axis_a, v = (-x * s + y * c) / o.semi_axis_b;
    return std::fabs(std::hypot(u, v) - 1.0) * std::min(o.semi_axis_a, o.semi_axis_b);
}

// Every opening follows its chain of the card's elements: its vertices are element starts, in
// order (y negated in a gravitational field), and every element end between them lies on the
// piece's line or arc, or every end on the whole circle or ellipse; each piece carries its
// elements' applied stress.
void expect_elements_of_card(const CardModel &card, const Project &project, bool closed) {
    const float sign = card.field_stress_mode == 1 ? 1.0f : -1.0f;
    const std::vector<std::array<float, 2>> applied = card_stresses(card);
    double longest = 0.0, extent = 1.0;
    for (size_t j = 0; j < card.start_x.size(); ++j) {
        longest = std::max(longest, std::hypot(double(card.end_x[j]) - card.start_x[j],
                                               double(card.end_y[j]) - card.start_y[j]));
        extent = std::max(
            {extent, std::fabs(double(card.start_x[j])), std::fabs(double(card.start_y[j]))});
    }
    const double tolerance = 1e-6 * extent;
    // Element j ends at (x, y): within a rounding of the 32-bit ends, or of a chain's end put
    // on a mirror line.
    const auto meets = [&](size_t j, double x, double y) {
        return std::hypot(card.end_x[j] - x, sign * card.end_y[j] - y) <= 1e-5 * extent;
    };
    size_t element = 0;
    for (const ProjectOpening &opening : project.openings) {
        SCOPED_TRACE(opening.name);
        const size_t first = element;
        if (opening.source != ProjectOpening::Source::kPoints) {
            ASSERT_TRUE(closed);
            // A whole shape: its chain runs on until an element ends where its first starts.
            do {
                EXPECT_LE(
                    distance_from_shape(opening, card.end_x[element], sign * card.end_y[element]),
                    tolerance);
                EXPECT_EQ(static_cast<float>(opening.pressure), applied[element][0]);
                ++element;
            } while (!meets(element - 1, card.start_x[first], sign * card.start_y[first]));
            continue;
        }
        const size_t pieces = closed ? opening.points.size() : opening.points.size() - 1;
        std::vector<std::array<double, 2>> stresses(pieces, {opening.pressure, opening.pressure});
        for (const PieceStress &piece : opening.piece_stresses) {
            for (int32_t k = piece.first; k <= piece.last; ++k) {
                stresses[k][0] += piece.sigma_xx;
                stresses[k][1] += piece.sigma_yy;
            }
        }
        for (size_t k = 0; k < pieces; ++k) {
            SCOPED_TRACE(k);
            const auto &p0 = opening.points[k];
            const auto &p1 = opening.points[(k + 1) % opening.points.size()];
            const double bulge = opening.bulges.empty() ? 0.0 : opening.bulges[k];
            // The ends of a chain the mirrors close are put on the mirror lines, within a
            // rounding of the 32-bit ends; every other vertex is the card's own, exactly.
            ASSERT_LT(element, card.start_x.size());
            if (closed || k > 0) {
                EXPECT_EQ(p0[0], static_cast<double>(card.start_x[element]));
                EXPECT_EQ(p0[1], static_cast<double>(sign * card.start_y[element]));
            }
            do {
                EXPECT_EQ(static_cast<float>(stresses[k][0]), applied[element][0]);
                EXPECT_EQ(static_cast<float>(stresses[k][1]), applied[element][1]);
                // An arc's piece is curved, a straight record's straight.
                EXPECT_EQ(bulge != 0.0,
                          card.segments[card.element_segment[element] - 1].radius != 0.0f);
                EXPECT_LE(distance_from_piece(p0, p1, bulge, card.end_x[element],
                                              sign * card.end_y[element]),
                          tolerance)
                    << "element " << element + 1;
                ++element;
            } while (element < card.start_x.size() && !meets(element - 1, p1[0], p1[1]));
        }
    }
    EXPECT_EQ(element, card.start_x.size());
    // The target length just above the longest element, no grading.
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
        for (const ProjectOpening &opening : project.openings) {
            EXPECT_EQ(opening.source, expected->source);
            EXPECT_EQ(opening.points.size(), expected->points);
        }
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
