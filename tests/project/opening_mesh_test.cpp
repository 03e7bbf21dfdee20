// opening_mesh_test.cpp: elements of the openings: orientation, sizes by the division rule,
// mirror closure and the refusals of outlines that cannot be meshed
#include "project/opening_mesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "project/element_division.h"
#include "project/model_limits.h"
#include "tests/project/drawings.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Consecutive elements of one outline share their ends exactly (until the next outline).
int32_t breaks_in_chain(const OpeningElements &mesh) {
    int32_t breaks = 0;
    for (size_t k = 0; k + 1 < mesh.elements.size(); ++k) {
        const MeshElement &a = mesh.elements[k], &b = mesh.elements[k + 1];
        breaks += a.x2 != b.x1 || a.y2 != b.y1;
    }
    return breaks;
}
}  // namespace

TEST(OpeningMesh, ClosedOutlinesRunClockwiseWithElementsNoLongerThanTheTarget) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    ProjectOpening ellipse;
    ellipse.source = ProjectOpening::Source::kEllipse;
    ellipse.centre_x = 2.0, ellipse.semi_axis_a = 3.0, ellipse.semi_axis_b = 1.0;
    ellipse.angle_deg = 60.0;
    const struct {
        const char *name;
        ProjectOpening opening;
        double area;
    } cases[] = {
        {"horseshoe drawn anticlockwise", dxf_opening(drawings.path("horseshoe.dxf"), "TUNNEL"),
         18.0 + 4.5 * kPi},
        {"loose lines", dxf_opening(drawings.path("lines.dxf"), "LOOP"), 8.0 + 2.0 * kPi},
        {"dxf ellipse", dxf_opening(drawings.path("ellipse.dxf"), "CAVERN"), 8.0 * kPi},
        {"circle", circle_opening(1.0, -2.0, 2.0), 4.0 * kPi},
        {"ellipse", ellipse, 3.0 * kPi},
        // Anticlockwise points with a semicircular bulge on the top side.
        {"points", points_opening({{0, 0}, {2, 0}, {2, 1}, {0, 1}}, {0, 0, 1, 0}), 2.0 + 0.5 * kPi},
    };
    for (const auto &c : cases) {
        for (bool grading : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (grading ? ", graded" : ""));
            const double h = 0.05;
            OpeningElements mesh;
            const Status status =
                mesh_openings(project_of({c.opening}, h, ProjectSymmetry::kNone, grading), &mesh);
            ASSERT_TRUE(status.ok()) << status.message();
            EXPECT_EQ(breaks_in_chain(mesh), 0);
            EXPECT_EQ(mesh.elements.back().x2, mesh.elements.front().x1);
            EXPECT_EQ(mesh.elements.back().y2, mesh.elements.front().y1);
            // Clockwise: negative area; chords cut the curves by at most h^2 / 8 r a length.
            EXPECT_NEAR(elements_area(mesh, 0), -c.area, 2e-3 * c.area);
            for (const MeshElement &e : mesh.elements) EXPECT_LE(element_length(e), h * (1 + 1e-9));
        }
    }
}

TEST(OpeningMesh, WithoutGradingEachStraightPieceHasCeilOfItsLengthOverTheTargetEqualElements) {
    // A 3 x 2 rectangle: sides of 3, 2, 3, 2.
    const ProjectOpening box = points_opening({{0, 0}, {0, 2}, {3, 2}, {3, 0}});
    const struct {
        double h;
        int32_t per_piece[4];
    } cases[] = {
        {1.0, {2, 3, 2, 3}},               // exact multiples: no extra element from rounding
        {0.7, {3, 5, 3, 5}},               // ceil(2 / 0.7), ceil(3 / 0.7)
        {3.0 * (1 + 1e-6), {1, 1, 1, 1}},  // just above the longest piece: one each
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.h);
        OpeningElements mesh;
        ASSERT_TRUE(mesh_openings(project_of({box}, c.h), &mesh).ok());
        int32_t counts[4] = {0, 0, 0, 0};
        for (const MeshElement &e : mesh.elements) ++counts[e.piece];
        for (int p = 0; p < 4; ++p) EXPECT_EQ(counts[p], c.per_piece[p]) << "piece " << p;
        for (const MeshElement &e : mesh.elements) {
            const double side = e.piece % 2 == 0 ? 2.0 : 3.0;
            EXPECT_NEAR(element_length(e), side / counts[e.piece], 1e-12);
        }
    }
}

TEST(OpeningMesh, GradingShrinksElementsTowardsCornersOnly) {
    const double h = 1.0;
    // A 10 x 10 square: four corners of 90 degrees.
    OpeningElements square;
    ASSERT_TRUE(mesh_openings(project_of({points_opening({{0, 0}, {0, 10}, {10, 10}, {10, 0}})}, h,
                                         ProjectSymmetry::kNone, true),
                              &square)
                    .ok());
    const size_t n = square.elements.size();
    EXPECT_GT(n, 40u);
    EXPECT_LT(n, 80u);
    for (size_t k = 0; k < n; ++k) {
        const MeshElement &e = square.elements[k], &next = square.elements[(k + 1) % n];
        const double a = element_length(e), b = element_length(next);
        EXPECT_LE(a, h * (1 + 1e-9));
        EXPECT_LE(std::max(a, b) / std::min(a, b), kGradingRatio * (1 + 1e-9)) << k;
        if (e.piece != next.piece) {
            // Both elements at a corner are at most h/4.
            EXPECT_LE(a, kCornerSizeFraction * h * (1 + 1e-9));
            EXPECT_LE(b, kCornerSizeFraction * h * (1 + 1e-9));
        }
    }
    // A circle has no corner: grading leaves it as it is.
    OpeningElements plain, graded;
    ASSERT_TRUE(mesh_openings(project_of({circle_opening(0, 0, 3)}, 0.1), &plain).ok());
    ASSERT_TRUE(
        mesh_openings(project_of({circle_opening(0, 0, 3)}, 0.1, ProjectSymmetry::kNone, true),
                      &graded)
            .ok());
    EXPECT_EQ(plain.elements.size(), graded.elements.size());
}

TEST(OpeningMesh, MirrorsCloseOpenLinesWhoseLoopsRunClockwise) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    const double quarter_bulge = std::tan(kPi / 8.0);
    const struct {
        const char *name;
        ProjectOpening opening;
        ProjectSymmetry symmetry;
        double sx, sy;  // the image that, run backwards, closes the loop (half turn: forwards)
        double area;    // of the whole loop
    } cases[] = {
        {"upper half circle, x-axis mirror", dxf_opening(drawings.path("half.dxf"), "HALF"),
         ProjectSymmetry::kXAxis, 1, -1, kPi},
        {"right half square, y-axis mirror", points_opening({{0, 1}, {1, 1}, {1, -1}, {0, -1}}),
         ProjectSymmetry::kYAxis, -1, 1, 4.0},
        {"quarter circle, both mirrors", points_opening({{0, 2}, {2, 0}}, {-quarter_bulge, 0}),
         ProjectSymmetry::kBoth, 1, -1, 4.0 * kPi},
        {"diamond, half turn", points_opening({{2, 0}, {0, 1}, {-2, 0}}),
         ProjectSymmetry::kHalfTurn, -1, -1, 4.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpeningElements mesh;
        const Status status = mesh_openings(project_of({c.opening}, 0.05, c.symmetry), &mesh);
        ASSERT_TRUE(status.ok()) << status.message();
        const MeshElement &first = mesh.elements.front(), &last = mesh.elements.back();
        if (c.symmetry == ProjectSymmetry::kHalfTurn) {
            EXPECT_EQ(last.x2, -first.x1);
            EXPECT_EQ(last.y2, -first.y1);
        } else {
            // Ends exactly on the mirror lines, so the images join bit for bit.
            EXPECT_TRUE(first.x1 == 0.0 || first.y1 == 0.0);
            EXPECT_TRUE(last.x2 == 0.0 || last.y2 == 0.0);
        }
        // The line's area term, repeated by each image, gives the loop's area, clockwise.
        const double copies = c.symmetry == ProjectSymmetry::kBoth ? 4.0 : 2.0;
        EXPECT_NEAR(copies * elements_area(mesh, 0), -c.area, 2e-3 * c.area);
    }
}

TEST(OpeningMesh, OutlinesThatCannotBeMeshedAreRefusedNamingTheOpening) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    const auto bad = [&](const char *file) { return dxf_opening(drawings.path(file), "BAD"); };
    const ProjectOpening big_circle = circle_opening(0, 0, 1);
    const struct {
        const char *name;
        std::vector<ProjectOpening> openings;
        ProjectSymmetry symmetry;
        double h;
        const char *message;
    } cases[] = {
        {"bow tie",
         {bad("bad_bow_tie.dxf")},
         ProjectSymmetry::kNone,
         0.1,
         "layer BAD): the outline crosses or touches itself near (1.2, 1.2) (LWPOLYLINE 2F)"},
        {"overlapping circles",
         {bad("bad_overlapping.dxf")},
         ProjectSymmetry::kNone,
         0.1,
         "layer BAD): two of its outlines cross or touch near"},
        {"nested circles",
         {bad("bad_nested.dxf")},
         ProjectSymmetry::kNone,
         0.1,
         "layer BAD): one of its outlines lies inside another"},
        {"open polyline",
         {bad("bad_open.dxf")},
         ProjectSymmetry::kNone,
         0.1,
         "the outline is open (ends (0, 0) and (2, 2)) and the project has no mirror to close it"},
        {"gap of 0.01",
         {bad("bad_gap.dxf")},
         ProjectSymmetry::kNone,
         0.1,
         "and the project has no mirror to close it"},
        {"open line off the mirror",
         {bad("bad_open.dxf")},
         ProjectSymmetry::kXAxis,
         0.1,
         "the open outline's ends (0, 0) and (2, 2) do not lie on the mirror line y = 0"},
        {"half turn end not the start turned",
         {bad("bad_open.dxf")},
         ProjectSymmetry::kHalfTurn,
         0.1,
         "the open outline's end (2, 2) is not its start turned about the origin, (0, 0)"},
        {"circle across the mirror",
         {circle_opening(0, 0.5, 1)},
         ProjectSymmetry::kXAxis,
         0.1,
         "opening 'circle': the outline crosses its mirror image near"},
        {"two openings crossing",
         {circle_opening(0, 0, 1), points_opening({{0, 0}, {3, 0}, {3, 3}})},
         ProjectSymmetry::kNone,
         0.1,
         "opening 'circle' crosses or touches opening 'points' near"},
        {"an opening inside another",
         {points_opening({{-5, -5}, {-5, 5}, {5, 5}, {5, -5}}), big_circle},
         ProjectSymmetry::kNone,
         0.1,
         "opening 'circle' lies inside opening 'points'"},
        {"too many elements in one opening",
         {big_circle},
         ProjectSymmetry::kNone,
         1e-6,
         "opening 'circle': element_length 1e-06 would give 6283186 elements, more than the "
         "1000000"},
        {"an element length no mesh could have",
         {big_circle},
         ProjectSymmetry::kNone,
         1e-300,
         "would give 6.28319e+300 elements"},
        {"too many elements together",
         {circle_opening(0, 0, 1), circle_opening(5, 0, 1)},
         ProjectSymmetry::kNone,
         1e-5,
         "the openings would have 1256638 elements at element_length 1e-05, more than the 1000000"},
        {"no element length",
         {big_circle},
         ProjectSymmetry::kNone,
         0.0,
         "mesh element_length 0 is not positive"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OpeningElements mesh;
        const Status status = mesh_openings(project_of(c.openings, c.h, c.symmetry), &mesh);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
    }
}

TEST(OpeningMesh, AMillionElementsAreMeshedAndChecked) {
    // 1,000 circles of 1,000 elements each on a grid: every check runs at rokamap's limit.
    std::vector<ProjectOpening> openings;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 25; ++j) openings.push_back(circle_opening(3.0 * i, 3.0 * j, 1.0));
    }
    OpeningElements mesh;
    const Status status =
        mesh_openings(project_of(openings, 2.0 * kPi / 1000.0 * (1 + 1e-9)), &mesh);
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_EQ(mesh.elements.size(), static_cast<size_t>(kMaxModelElements));
}
