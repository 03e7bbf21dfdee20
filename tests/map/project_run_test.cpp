// project_run_test.cpp: project files through rokamap: every card example against its converted
// project, refused projects, and the example projects' runs
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

#include "analysis/card_model.h"
#include "project/project_file.h"
#include "rocklib/query_line.h"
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

// The values at (x, y) with the field stress at the point's own ordinate.
MapPointValues field_values(const SolvedModel &model, double x, double y) {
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
// The card model's numbers against its project's at rock points three and six elements out along
// the normals of a dozen elements, beyond the band where the two meshes' elements differ most;
// each difference relative to the largest boundary stress (the displacements to the largest
// displacement, the strength factor weighted by its sigma1 on that scale).
struct ConversionDifferences {
    Difference stress, strength, displacement;
};

ConversionDifferences compare_models(const SolvedModel &card, const SolvedModel &project) {
    // A gravitational card model's y is depth; its project's y is up, the surface at 0.
    const double flip = card.gravitational ? -1.0 : 1.0;
    double scale = 0.0, displacement_scale = 0.0;
    for (const BoundaryValues &b : card.boundary) {
        scale = std::fmax(scale, std::fmax(std::fabs(b.stress_1), std::fabs(b.stress_3)));
        displacement_scale = std::fmax(displacement_scale, b.displacement);
    }
    const BoundaryModel &e = card.elements;
    ConversionDifferences d;
    const int32_t step = std::max(1, e.element_count() / 12);
    for (int32_t j = 0; j < e.element_count(); j += step) {
        for (double out : {3.0, 6.0}) {
            const Point m = midpoint(e, j);
            const double x = m.x + out * e.length[j] * e.norm_x[j];
            const double y = m.y + out * e.length[j] * e.norm_y[j];
            if (inside_opening(x, y, card.segments)) continue;
            const MapPointValues a = field_values(card, x, y);
            const MapPointValues b = field_values(project, x, flip * y);
            EXPECT_TRUE(a.finite && b.finite) << x << ", " << y;
            d.stress.add(a.sxx / scale, b.sxx / scale);
            d.stress.add(a.syy / scale, b.syy / scale);
            d.stress.add(a.txy / scale, flip * b.txy / scale);
            d.stress.add(a.stress_1 / scale, b.stress_1 / scale);
            d.stress.add(a.stress_3 / scale, b.stress_3 / scale);
            d.displacement.add(a.disp_x / displacement_scale, b.disp_x / displacement_scale);
            d.displacement.add(a.disp_y / displacement_scale, flip * b.disp_y / displacement_scale);
            if (card.has_strength()) {
                double ratio_a, angle_a, ratio_b, angle_b, s1a = a.stress_1, s1b = b.stress_1;
                assess_strength(card.strength, s1a, a.stress_3, ratio_a, angle_a);
                assess_strength(project.strength, s1b, b.stress_3, ratio_b, angle_b);
                const double weight = std::fmax(std::fabs(a.stress_1), 1e-4) / scale;
                d.strength.add(ratio_a * weight, ratio_b * weight);
            }
        }
    }
    return d;
}

// The project's element_length in its text replaced by `length`.
std::string with_element_length(const std::string &text, double length) {
    const size_t at = text.find("element_length = ");
    EXPECT_NE(at, std::string::npos);
    const size_t end = text.find('\n', at);
    std::ostringstream line;
    line.precision(17);
    line << "element_length = " << length;
    return text.substr(0, at) + line.str() + text.substr(end);
}

double longest_element(const BoundaryModel &e) {
    double longest = 0.0;
    for (int32_t j = 0; j < e.element_count(); ++j) longest = std::fmax(longest, e.length[j]);
    return longest;
}

double total_length(const BoundaryModel &e) {
    double total = 0.0;
    for (int32_t j = 0; j < e.element_count(); ++j) total += e.length[j];
    return total;
}

class ConversionTest : public MapTest, public testing::WithParamInterface<std::string> {};
}  // namespace

// The conversion keeps the card's segments as straight runs, arcs and whole ellipses, which the
// mesher divides anew: at the converted element_length (just above the card's longest element)
// the elements differ from the card's, so the numbers agree to the meshes' accuracy, measured
// three and six elements out from the boundary: within 2 % of the largest boundary stress (and
// displacement; at most 1.3 % measured, on the square of corner radius 0.2), the strength factor
// weighted by its sigma1 within 3 % (2 % measured, where the criterion's square root magnifies the
// error of a small sigma3 at the coarser ellipse). Halving element_length halves the elements' size
// and doubles their count: every element at most the new length, and as many as the boundary's
// length takes, plus at most one a piece.
TEST_P(ConversionTest, SameStressesAsTheCardModelAndMeshesAnew) {
    constexpr double kTolerance = 0.02;
    const std::string example = GetParam();
    const std::string name = fs::path(example).stem().string();
    const MapRun run = run_rokamap("--convert " + quoted(example) + " -o " + quoted(name));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Standard output names the file written, and only that; the reader's lines go elsewhere.
    EXPECT_EQ(run.out, name + ".toml\n");

    const SolvedModel card = solved_map(example);
    const SolvedModel project = solved_map(path(name + ".toml"));
    ASSERT_EQ(project.has_strength(), card.has_strength());
    ASSERT_EQ(project.gravitational, card.gravitational);
    const ConversionDifferences d = compare_models(card, project);
    EXPECT_LT(d.stress.largest, kTolerance);
    EXPECT_LT(d.strength.largest, 1.5 * kTolerance);
    EXPECT_LT(d.displacement.largest, kTolerance);

    const std::string text = file_text(path(name + ".toml"));
    Project converted;
    ASSERT_TRUE(read_project_text(text, name + ".toml", &converted).ok());
    size_t pieces = 0;
    for (const ProjectOpening &opening : converted.openings) {
        pieces += opening.source == ProjectOpening::Source::kPoints ? opening.points.size() : 1;
    }
    CardModel read_card;
    ASSERT_TRUE(read_card_model(example, 100000, &read_card).ok());
    const std::vector<CardSegment> &records = read_card.segments;
    const bool curved = std::any_of(records.begin(), records.end(),
                                    [](const CardSegment &s) { return s.radius != 0.0f; });
    const double half = 0.5 * converted.mesh.element_length;
    write_model("half.toml", with_element_length(text, half));
    const SolvedModel finer = solved_map(path("half.toml"));
    EXPECT_LE(longest_element(finer.elements), half);
    EXPECT_GE(finer.element_count(), total_length(project.elements) / half);
    EXPECT_LE(finer.element_count(), total_length(finer.elements) / half + pieces);
    // The finer elements follow the arcs, not the chords of the coarser mesh: their polygon is
    // the longer (by 3e-5 at the least, on the quarter circles; a polygon of the card's element
    // ends would keep its length however finely it was divided).
    const double coarse = total_length(project.elements);
    if (curved) {
        EXPECT_GT(total_length(finer.elements), coarse * (1.0 + 1e-5));
    } else {
        EXPECT_NEAR(total_length(finer.elements), coarse, 1e-9 * coarse);
    }
    const ConversionDifferences f = compare_models(card, finer);
    EXPECT_LT(f.stress.largest, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(Examples, ConversionTest, testing::ValuesIn(card_examples()),
                         [](const testing::TestParamInfo<std::string> &info) {
                             std::string name = fs::path(info.param).stem().string();
                             for (char &c : name) {
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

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

// The same in a field that leaves a ground free of traction.
std::string grounded(const std::string &ground_and_openings) {
    std::string text = bad_project(ground_and_openings);
    return text.replace(text.find("sigma_yy = 10.0"), 15, "sigma_yy = 0.0");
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
    // A ground: refused before anything is written, as every bad project is.
    {"LoadedGroundSurface", bad_project("[ground]\nelevation = 5.0\n" + std::string(kCircle)), "",
     false, "project.toml:12: field.sigma_yy: must be 0 with a [ground]"},
    {"OpeningThroughTheGround", grounded("[ground]\nelevation = 0.5\n" + std::string(kCircle)), "",
     false, "opening 'a' reaches the ground's level y = 0.5"},
    {"DrawnProfileAboveTheLevel",
     grounded("[ground]\nelevation = 0.0\nprofile_dxf = \"drawing.dxf\"\n"
              "profile_layer = \"ROCK\"\n"),
     "msp.add_lwpolyline([(-4, 0), (-2, 1), (2, -3), (4, 0)], dxfattribs={\"layer\": \"ROCK\"})",
     false, "the ground's profile (drawing.dxf layer ROCK): LWPOLYLINE"},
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
    // The file is named once, with the line where the reader names one.
    EXPECT_EQ(run.err.rfind("rokamap: project.toml:", 0), 0u) << run.err;
    EXPECT_EQ(run.err.find("project.toml", 10), std::string::npos) << run.err;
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

namespace {
// A CSV file as its header and rows of fields.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    size_t column(const std::string &name) const {
        const auto found = std::find(header.begin(), header.end(), name);
        EXPECT_NE(found, header.end()) << name;
        return static_cast<size_t>(found - header.begin());
    }
    double number(size_t row, const std::string &name) const {
        return std::stod(rows[row][column(name)]);
    }
};

std::vector<std::string> fields_of(const std::string &line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

CsvTable read_csv(const std::string &path) {
    CsvTable table;
    const std::vector<std::string> lines = lines_of(file_text(path));
    EXPECT_FALSE(lines.empty()) << path;
    if (lines.empty()) return table;
    table.header = fields_of(lines[0]);
    for (size_t k = 1; k < lines.size(); ++k) table.rows.push_back(fields_of(lines[k]));
    return table;
}

// Every row carries a strength factor and a failure mode.
void expect_assessed(const CsvTable &table, const char *failure_column) {
    EXPECT_FALSE(table.rows.empty());
    const size_t factor = table.column("strength_factor"), mode = table.column(failure_column);
    for (const std::vector<std::string> &row : table.rows) {
        ASSERT_EQ(row.size(), table.header.size());
        EXPECT_TRUE(std::isfinite(std::stod(row[factor])));
        EXPECT_TRUE(row[mode] == "none" || row[mode] == "shear" || row[mode] == "tension")
            << row[mode];
    }
}

// Each row's strength factor is the criterion's sigma1f(sigma3) / sigma1 in shear and
// sigma_t / sigma3 in tension, the formula written out for each example.
struct ProjectCheck {
    const char *name;
    double (*major_at_failure)(double sigma3);
    double tensile_strength;  // sigma_t, compression positive
    // Where the query line meets the boundary: at its start (0) or, for 1, only there.
    size_t crossings;
    // The query line runs just below a free surface, where sigma3 is slightly tensile, between
    // the two formulas written out here: its rows need not reach either.
    bool along_surface = false;
};

const double kPiOver180 = M_PI / 180.0;

// Mohr-Coulomb: c 8, phi 38 degrees, cut-off 1.5 (below the line's own 7.8).
double stope_strength(double sigma3) {
    const double sin_phi = std::sin(38.0 * kPiOver180), cos_phi = std::cos(38.0 * kPiOver180);
    return sigma3 * (1.0 + sin_phi) / (1.0 - sin_phi) + 2.0 * 8.0 * cos_phi / (1.0 - sin_phi);
}

// Generalised Hoek-Brown from GSI 60, mi 10, D 0: mb = 2.397, s = 0.0117, a = 0.503.
double twin_drifts_strength(double sigma3) {
    const double mb = 10.0 * std::exp((60.0 - 100.0) / 28.0), s = std::exp((60.0 - 100.0) / 9.0);
    const double a = 0.5 + (std::exp(-60.0 / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
    return sigma3 + 100.0 * std::pow(mb * sigma3 / 100.0 + s, a);
}

// Generalised Hoek-Brown given directly: UCS 80, mb 2, s 0.004, a 0.51.
double shaft_strength(double sigma3) {
    return sigma3 + 80.0 * std::pow(2.0 * sigma3 / 80.0 + 0.004, 0.51);
}

// Generalised Hoek-Brown from GSI 45, mi 10, D 0, UCS 30: the shallow tunnel's rock.
double shallow_tunnel_strength(double sigma3) {
    const double mb = 10.0 * std::exp((45.0 - 100.0) / 28.0), s = std::exp((45.0 - 100.0) / 9.0);
    const double a = 0.5 + (std::exp(-45.0 / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
    return sigma3 + 30.0 * std::pow(mb * sigma3 / 30.0 + s, a);
}

// Generalised Hoek-Brown from GSI 50, mi 12, D 0.7 (a blasted slope), UCS 60: the pit's rock.
double open_pit_strength(double sigma3) {
    const double mb = 12.0 * std::exp((50.0 - 100.0) / (28.0 - 14.0 * 0.7));
    const double s = std::exp((50.0 - 100.0) / (9.0 - 3.0 * 0.7));
    const double a = 0.5 + (std::exp(-50.0 / 15.0) - std::exp(-20.0 / 3.0)) / 6.0;
    return sigma3 + 60.0 * std::pow(mb * sigma3 / 60.0 + s, a);
}

const ProjectCheck kExampleProjects[] = {
    // The radial line starts on the wall, at an element's end, at (3, 0).
    {"shaft-quarter", shaft_strength, -0.004 * 80.0 / 2.0, 1},
    // The hangingwall line starts on the roof's middle, an element's end.
    {"stope-mohr-coulomb", stope_strength, -1.5, 1},
    // The pillar line runs between the drifts, 5 cm from each wall.
    {"twin-drifts", twin_drifts_strength,
     -std::exp((60.0 - 100.0) / 9.0) * 100.0 / (10.0 * std::exp((60.0 - 100.0) / 28.0)), 0},
    // The settlement line runs along the surface, just below it; the pit's below its floor.
    {"shallow-tunnel", shallow_tunnel_strength,
     -std::exp((45.0 - 100.0) / 9.0) * 30.0 / (10.0 * std::exp((45.0 - 100.0) / 28.0)), 0, true},
    {"open-pit", open_pit_strength,
     -std::exp((50.0 - 100.0) / (9.0 - 3.0 * 0.7)) * 60.0 /
         (12.0 * std::exp((50.0 - 100.0) / (28.0 - 14.0 * 0.7))),
     0},
};

// The rows of a table (boundary or query line) against the example's criterion.
void expect_criterion(const CsvTable &table, const ProjectCheck &check, bool any_rows = true) {
    int32_t shear = 0;
    for (size_t k = 0; k < table.rows.size(); ++k) {
        const double s1 = table.number(k, "sigma1"), s3 = table.number(k, "sigma3");
        const double factor = table.number(k, "strength_factor");
        SCOPED_TRACE(testing::Message() << "row " << k + 1 << ": " << s1 << ", " << s3);
        if (s3 >= 0.0 && s1 > 1e-3) {
            const double expected = check.major_at_failure(s3) / s1;
            EXPECT_NEAR(factor, expected, 1e-9 * expected);
            ++shear;
        } else if (s3 <= check.tensile_strength) {
            EXPECT_NEAR(factor, check.tensile_strength / s3, 1e-9);
        }
    }
    if (any_rows) {
        EXPECT_GT(shear, 10);
    }
}

class ExampleProjectTest : public MapTest, public testing::WithParamInterface<ProjectCheck> {};
}  // namespace

TEST_P(ExampleProjectTest, RunsAndAssesses) {
    const ProjectCheck &check = GetParam();
    for (const auto &entry : fs::directory_iterator(example_path("projects"))) {
        if (entry.path().extension() == ".toml" || entry.path().extension() == ".py") {
            fs::copy_file(entry.path(), path(entry.path().filename().string()));
        }
    }
    const std::string draw = std::string(SYSTEM_PYTHON) + " " + quoted(path("make-drawings.py")) +
                             " " + quoted(folder_->path());
    ASSERT_EQ(std::system(draw.c_str()), 0) << draw;
    ASSERT_TRUE(file_exists(path("twin-drifts.dxf")));

    const std::string name = check.name;
    const SolvedModel model = solved_map(path(name + ".toml"));
    ASSERT_TRUE(model.has_strength());
    ASSERT_EQ(model.query_lines.size(), 1u);
    const ProjectQueryLine &line = model.query_lines[0];
    const MapRun run = run_rokamap(quoted(name + ".toml"));
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Standard output names exactly the files written.
    std::vector<std::string> expected;
    for (const char *suffix : {".map.png", ".map.svg", ".map.csv", ".boundary.csv"}) {
        expected.push_back(name + suffix);
    }
    for (const char *format : {"png", "svg", "csv"}) {
        expected.push_back(name + ".query-" + line.name + "." + format);
    }
    expected.push_back(name + ".query-summary.csv");
    std::vector<std::string> named = lines_of(run.out);
    std::sort(named.begin(), named.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(named, expected);
    for (const std::string &file : named) {
        EXPECT_GT(file_text(path(file)).size(), 100u) << file;
    }

    const CsvTable map = read_csv(path(name + ".map.csv"));
    const CsvTable boundary = read_csv(path(name + ".boundary.csv"));
    const CsvTable query = read_csv(path(name + ".query-" + line.name + ".csv"));
    EXPECT_EQ(boundary.rows.size(), static_cast<size_t>(model.element_count()));
    // Each opening's elements are numbered along it from 1, under the project's names.
    std::vector<int32_t> along(model.opening_names.size(), 0);
    for (size_t k = 0; k < boundary.rows.size(); ++k) {
        const int32_t opening = model.opening_of_element[k];
        EXPECT_EQ(boundary.rows[k][boundary.column("opening")], model.opening_names[opening]);
        EXPECT_EQ(boundary.number(k, "opening_element"), ++along[opening]);
    }
    const CsvTable summary = read_csv(path(name + ".query-summary.csv"));
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.rows[0][summary.column("line")], line.name);
    expect_assessed(map, "failure");
    expect_assessed(boundary, "failure");
    expect_assessed(query, "failure");
    expect_criterion(boundary, check);
    expect_criterion(query, check, !check.along_surface);

    // The query line lies in rock but where it starts on the boundary, and meets it nowhere else.
    QueryLineValues values;
    ASSERT_TRUE(evaluate_query_line(model, line, 0, &values).ok());
    ASSERT_EQ(values.crossings.size(), check.crossings);
    for (double distance : values.crossings) EXPECT_EQ(distance, 0.0);
    size_t valid = 0;
    for (size_t k = 0; k < values.distance.size(); ++k) {
        valid += values.field.valid[k];
        if (k < check.crossings) continue;  // the start, on the boundary
        EXPECT_EQ(values.points.place[k], PointPlace::kRock) << k;
        EXPECT_EQ(values.field.valid[k], 1) << k;
    }
    EXPECT_EQ(query.rows.size(), valid);
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleProjectTest, testing::ValuesIn(kExampleProjects),
                         [](const testing::TestParamInfo<ProjectCheck> &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });
