// project_run_test.cpp: project files through rokamap: every card example against its converted
// project, refused projects, and the example projects' runs
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "tests/map/map_support.h"

namespace fs = std::filesystem;

namespace {
std::string quoted(const std::string &text) {
    return "'" + text + "'";
}

// The card examples, those of examples/ and of examples/verification/, by path.
std::vector<std::string> card_examples() {
    std::vector<std::string> paths;
    for (const char *folder : {"", "verification"}) {
        for (const auto &entry : fs::directory_iterator(example_path(folder))) {
            if (entry.path().extension() == ".dat") paths.push_back(entry.path().string());
        }
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

struct Point {
    double x, y;
};

Point midpoint(const BoundaryModel &e, int32_t j) {
    return {0.5 * (e.start_x[j] + e.end_x[j]), 0.5 * (e.start_y[j] + e.end_y[j])};
}

// The element of `e` whose midpoint lies nearest `p`, and that distance.
int32_t nearest_midpoint(const BoundaryModel &e, Point p, double *distance) {
    int32_t best = -1;
    *distance = INFINITY;
    for (int32_t j = 0; j < e.element_count(); ++j) {
        const Point m = midpoint(e, j);
        const double d = std::hypot(m.x - p.x, m.y - p.y);
        if (d < *distance) best = j, *distance = d;
    }
    return best;
}

// The values at (x, y) with the field stress at the point's own ordinate.
MapPointValues field_values(const MapModel &model, double x, double y) {
    double fxx, fyy, fxy;
    model.elements.field.at(y, &fxx, &fyy, &fxy);
    MapPointValues v{};
    evaluate_field_points(model.solved(), 1, &x, &y, &fxx, &fyy, &v, 1, &fxy);
    return v;
}

// Largest difference of a quantity between the two models over the compared points.
struct Difference {
    double largest = 0.0;
    void add(double card, double project) {
        largest = std::fmax(largest, std::fabs(card - project));
    }
};
// Examples whose converted project the library does not mesh as the card model yet. Each is a
// fault of the conversion or the reader, not of rounding; once mended the test fails here, and
// the example joins the comparison.
enum class ConversionFault {
    // element_length's margin (1e-6) is below the rounding of the ends as written (3e-5 at a
    // depth of 600), so pieces longer than it are cut in two.
    kPiecesSplit,
    // The chain's ends lie off the mirror lines (or the half turn) by the 32-bit rounding of the
    // card's ends, beyond the points reader's 1e-9 of the extent: the line is read as closed and
    // its closing piece crosses the mirror images.
    kMirrorChainReadAsClosed,
};

struct KnownFault {
    const char *example;
    ConversionFault fault;
};

constexpr ConversionFault kClosed = ConversionFault::kMirrorChainReadAsClosed;
const KnownFault kKnownFaults[] = {
    {"04-twin-tunnels-with-support", ConversionFault::kPiecesSplit},
    {"05-shaft-quarter-model", kClosed},
    {"06-inclined-stope-half-turn", kClosed},
    {"ellipse", kClosed},
    {"kirsch-circle", kClosed},
    {"lame-hydrostatic", kClosed},
    {"lame-pressurised", kClosed},
    {"square-r02", kClosed},
    {"square-r04", kClosed},
    {"stadium", kClosed},
    {"twin-hydrostatic-1.25", kClosed},
    {"twin-hydrostatic-1.5", kClosed},
    {"twin-hydrostatic-2", kClosed},
    {"twin-hydrostatic-3", kClosed},
    {"twin-hydrostatic-4", kClosed},
    {"twin-uniaxial-1.25", kClosed},
    {"twin-uniaxial-1.5", kClosed},
    {"twin-uniaxial-2", kClosed},
    {"twin-uniaxial-3", kClosed},
};

const KnownFault *known_fault(const std::string &example) {
    for (const KnownFault &known : kKnownFaults) {
        if (example == known.example) return &known;
    }
    return nullptr;
}

// The known fault still shows: the project is refused, or meshed into more elements.
void expect_fault(const KnownFault &known, const MapModel &card, const std::string &project_path) {
    MapModel project;
    const Status status = load_map_model(project_path, SolverSettings(), &project);
    if (known.fault == kClosed) {
        EXPECT_FALSE(status.ok()) << "mended: remove it from kKnownFaults";
        EXPECT_NE(status.message().find("crosses its mirror image"), std::string::npos)
            << status.message();
    } else {
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_GT(project.element_count(), card.element_count())
            << "mended: remove it from kKnownFaults";
    }
}

// The card model's numbers against its project's: boundary values matched by midpoint, and rock
// points along a few elements' normals; each difference relative to the largest boundary stress
// (the displacements to the largest displacement).
struct ConversionDifferences {
    Difference match, stress, strength, displacement, field;
};

ConversionDifferences compare_models(const MapModel &card, const MapModel &project) {
    // A gravitational card model's y is depth; its project's y is up, the surface at 0.
    const double flip = card.gravitational ? -1.0 : 1.0;
    double scale = 0.0, displacement_scale = 0.0, shortest = INFINITY;
    for (const BoundaryValues &b : card.boundary) {
        scale = std::fmax(scale, std::fmax(std::fabs(b.stress_1), std::fabs(b.stress_3)));
        displacement_scale = std::fmax(displacement_scale, b.displacement);
    }
    const BoundaryModel &e = card.elements;
    for (int32_t j = 0; j < e.element_count(); ++j) shortest = std::fmin(shortest, e.length[j]);

    ConversionDifferences d;
    for (int32_t j = 0; j < e.element_count(); ++j) {
        const Point m = midpoint(e, j);
        double distance;
        const int32_t k = nearest_midpoint(project.elements, {m.x, flip * m.y}, &distance);
        d.match.add(distance / shortest, 0.0);
        const BoundaryValues &a = card.boundary[j], &b = project.boundary[k];
        d.stress.add(a.stress_1 / scale, b.stress_1 / scale);
        d.stress.add(a.stress_3 / scale, b.stress_3 / scale);
        d.displacement.add(a.displacement / displacement_scale,
                           b.displacement / displacement_scale);
        // The factor's error is its stress's relative to the stress it divides by: weighted by
        // that stress it is on the stresses' scale.
        const double weight = std::fmax(std::fabs(a.stress_1), 1e-4) / scale;
        d.strength.add(a.strength_ratio * weight, b.strength_ratio * weight);
    }
    // Rock points half an element and three elements out along the normals of six elements.
    const int32_t step = std::max(1, e.element_count() / 6);
    for (int32_t j = 0; j < e.element_count(); j += step) {
        for (double out : {0.5, 3.0}) {
            const Point m = midpoint(e, j);
            const double x = m.x + out * e.length[j] * e.norm_x[j];
            const double y = m.y + out * e.length[j] * e.norm_y[j];
            if (inside_opening(x, y, card.segments)) continue;
            const MapPointValues a = field_values(card, x, y);
            const MapPointValues b = field_values(project, x, flip * y);
            EXPECT_TRUE(a.finite && b.finite) << x << ", " << y;
            d.field.add(a.sxx / scale, b.sxx / scale);
            d.field.add(a.syy / scale, b.syy / scale);
            d.field.add(a.txy / scale, flip * b.txy / scale);
            d.field.add(a.stress_1 / scale, b.stress_1 / scale);
            d.field.add(a.stress_3 / scale, b.stress_3 / scale);
            d.displacement.add(a.disp_x / displacement_scale, b.disp_x / displacement_scale);
            d.displacement.add(a.disp_y / displacement_scale, flip * b.disp_y / displacement_scale);
        }
    }
    return d;
}
}  // namespace

// The conversion writes the card's 32-bit element ends as their shortest decimals, which the
// project reads as 64-bit reals: each end moves by up to half a 32-bit rounding of its
// coordinates (3e-5 at the horseshoe's depth of 510, 4e-5 of its shortest element), and the
// numbers move with them: at most 7.3e-6 of the largest stress there, 3e-7 about the origin.
// Tolerance 1e-5 of the largest stress (and displacement); midpoints within 1e-4 of the
// shortest element.
TEST_F(MapTest, EveryExampleConvertsToTheSameNumbers) {
    constexpr double kTolerance = 1e-5;
    const std::vector<std::string> examples = card_examples();
    ASSERT_EQ(examples.size(), 23u);
    size_t compared = 0;
    for (const std::string &example : examples) {
        const std::string name = fs::path(example).stem().string();
        SCOPED_TRACE(name);
        const MapRun run = run_rokamap("--convert " + quoted(example) + " -o " + quoted(name));
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const std::vector<std::string> out = lines_of(run.out);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back(), name + ".toml");

        const MapModel card = solved_map(example);
        if (const KnownFault *known = known_fault(name)) {
            expect_fault(*known, card, path(name + ".toml"));
            continue;
        }
        const MapModel project = solved_map(path(name + ".toml"));
        ASSERT_EQ(project.element_count(), card.element_count());
        ASSERT_EQ(project.has_strength, card.has_strength);
        ASSERT_EQ(project.gravitational, card.gravitational);
        const ConversionDifferences d = compare_models(card, project);
        EXPECT_LT(d.match.largest, 1e-4);
        EXPECT_LT(d.stress.largest, kTolerance);
        EXPECT_LT(d.strength.largest, kTolerance);
        EXPECT_LT(d.displacement.largest, kTolerance);
        EXPECT_LT(d.field.largest, kTolerance);
        ++compared;
    }
    EXPECT_EQ(compared + std::size(kKnownFaults), examples.size());
}

namespace {
// A small project around `openings`: a strength, so that no note about a missing UCS is printed.
std::string bad_project(const std::string &openings) {
    return "title = \"refused\"\n"
           "[rock]\nyoung_modulus = 10000.0\npoisson_ratio = 0.25\n"
           "[strength]\ncriterion = \"mohr-coulomb\"\ncohesion = 5.0\nfriction_angle = 30.0\n"
           "[field]\ntype = \"uniform\"\nsigma_xx = 5.0\nsigma_yy = 10.0\n"
           "[mesh]\nelement_length = 0.2\n" +
           openings;
}

const char *const kCircle =
    "[[opening]]\nname = \"a\"\ncircle = { centre = [0.0, 0.0], radius = 1.0 }\n";
const char *const kDrawing = "[[opening]]\nname = \"a\"\ndxf = \"drawing.dxf\"\nlayer = \"ROCK\"\n";

struct BadProject {
    const char *name;
    std::string project;
    // Python statements drawing drawing.dxf on `msp` with ezdxf; empty for none.
    const char *drawing;
    // Bytes of drawing.dxf that are no drawing.
    bool garbage;
    const char *phrase;
};

const BadProject kBadProjects[] = {
    {"UnknownKey", bad_project(std::string(kCircle) + "colour = \"red\"\n"), "", false,
     "project.toml:18: opening[0].colour: unknown key"},
    {"MissingDrawing", bad_project(kDrawing), "", false,
     "opening[0].dxf: no such file: drawing.dxf"},
    {"OpenPolylineNoMirrorCloses", bad_project(kDrawing),
     "msp.add_lwpolyline([(0, 0), (2, 0), (2, 2)], dxfattribs={\"layer\": \"ROCK\"})", false,
     "the project has no mirror to close it"},
    {"CrossingLoops", bad_project(kDrawing),
     "msp.add_circle((0, 0), 1, dxfattribs={\"layer\": \"ROCK\"}); "
     "msp.add_circle((1.5, 0), 1, dxfattribs={\"layer\": \"ROCK\"})",
     false, "two of its outlines cross or touch"},
    {"OpeningInsideAnother",
     bad_project("[[opening]]\nname = \"outer\"\ncircle = { centre = [0.0, 0.0], radius = 3.0 }\n"
                 "[[opening]]\nname = \"inner\"\ncircle = { centre = [0.5, 0.0], radius = 1.0 }\n"),
     "", false, "opening 'inner' lies inside opening 'outer'"},
    {"GarbageDrawing", bad_project(kDrawing), "", true, "is not a DXF group code"},
    {"LayerWithNoEntities", bad_project(kDrawing),
     "msp.add_circle((0, 0), 1, dxfattribs={\"layer\": \"OTHER\"}); "
     "msp.add_text(\"notes\", dxfattribs={\"layer\": \"ROCK\"})",
     false, "layer ROCK has no LINE, ARC, CIRCLE, ELLIPSE or polyline"},
    {"QueryLineWithABadName",
     bad_project(std::string(kCircle) +
                 "[[query_line]]\nname = \"pillar/left\"\nfrom = [2.0, 0.0]\nto = [4.0, 0.0]\n"),
     "", false, "query_line[0].name: may hold only letters, digits"},
};

class BadProjectTest : public MapTest, public testing::WithParamInterface<BadProject> {};

// Names of the files in `folder`.
std::set<std::string> files_in(const std::string &folder) {
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}
}  // namespace

TEST_P(BadProjectTest, OneErrorAndNoOutput) {
    const BadProject &bad = GetParam();
    write_model("project.toml", bad.project);
    if (*bad.drawing != '\0') {
        const std::string script =
            "import ezdxf, sys; doc = ezdxf.new(\"R2000\"); "
            "msp = doc.modelspace(); " +
            std::string(bad.drawing) + "; doc.saveas(sys.argv[1])";
        const std::string command = std::string(SYSTEM_PYTHON) + " -c " + quoted(script) + " " +
                                    quoted(path("drawing.dxf"));
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    if (bad.garbage) {
        // Bytes of a fixed sequence, with control bytes, zeros and line ends among them.
        std::vector<uint8_t> bytes(4096);
        uint32_t state = 1987;
        for (uint8_t &b : bytes)
            b = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
        write_bytes(path("drawing.dxf"), bytes);
    }
    const std::set<std::string> inputs = files_in(folder_->path());

    const MapRun run = run_rokamap("project.toml");
    EXPECT_NE(run.exit_status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(lines_of(run.err).size(), 1u) << run.err;
    EXPECT_EQ(run.err.rfind("rokamap: project.toml: ", 0), 0u) << run.err;
    EXPECT_NE(run.err.find(bad.phrase), std::string::npos) << run.err;
    std::set<std::string> left = files_in(folder_->path());
    left.erase("out.txt");  // run_rokamap's own captures
    left.erase("err.txt");
    EXPECT_EQ(left, inputs);
}

INSTANTIATE_TEST_SUITE_P(Refused, BadProjectTest, testing::ValuesIn(kBadProjects),
                         [](const testing::TestParamInfo<BadProject> &info) {
                             return std::string(info.param.name);
                         });
