// rokamap_run_test.cpp: whole runs of the rokamap program: outputs, command line, refusals
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <utility>
#include <vector>

#include "common/point_columns.h"
#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/map_limits.h"
#include "rocklib/rock.h"
#include "rokamap/map_levels.h"
#include "tests/map/map_support.h"
#include "tests/support/closed_forms.h"
#include "tests/support/png_reader.h"

namespace {
std::vector<std::string> split(const std::string &line, char separator) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, separator);) fields.push_back(field);
    if (!line.empty() && line.back() == separator) fields.emplace_back();
    return fields;
}

bool is_png(const std::string &bytes) {
    return bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0;
}
}  // namespace

TEST_F(MapTest, DefaultRunWritesFigureAndValues) {
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 60");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Standard output names exactly the files written; a card model is reported as a project
    // is, in rokamap's words, without the reader's console lines.
    EXPECT_EQ(run.out, "circle.map.png\ncircle.map.svg\ncircle.map.csv\ncircle.boundary.csv\n");
    EXPECT_NE(run.err.find("rokamap: opening 'opening 1': 40 elements"), std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("Data input complete"), std::string::npos) << run.err;
    EXPECT_TRUE(is_png(file_text(path("circle.map.png"))));
    EXPECT_NE(file_text(path("circle.map.svg")).find("<svg"), std::string::npos);

    std::stringstream csv(file_text(path("circle.map.csv")));
    std::string line;
    std::getline(csv, line);
    // The one vocabulary of the package's tables: x, y, the point columns, near_boundary.
    std::string expected = "x,y";
    for (const char *name : kPointValueNames) expected += std::string(",") + name;
    EXPECT_EQ(line, expected + ",near_boundary");
    int32_t rows = 0, near = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> fields = split(line, ',');
        ASSERT_EQ(fields.size(), kPointValueNames.size() + 3) << line;
        const size_t failure = point_column("failure", 2);
        for (size_t n = 0; n + 1 < fields.size(); ++n) {
            if (n == failure) continue;
            char *end = nullptr;
            const double value = std::strtod(fields[n].c_str(), &end);
            ASSERT_TRUE(std::isfinite(value) && *end == '\0') << line;
        }
        // Only rock points are written: none inside the 40-sided polygon of the unit circle.
        EXPECT_GE(std::hypot(std::stod(fields[0]), std::stod(fields[1])), std::cos(M_PI / 40.0))
            << line;
        // The bearing in degrees in [0, 180), as rokaexport writes it.
        const double bearing = std::stod(fields[point_column("sigma1_bearing_deg", 2)]);
        EXPECT_GE(bearing, 0.0) << line;
        EXPECT_LT(bearing, 180.0) << line;
        EXPECT_EQ(fields[failure], "none") << line;  // this rock is strong enough everywhere
        near += fields.back() == "1" ? 1 : 0;
        ++rows;
    }
    // A 60 x 60 grid over [-3, 3]^2 loses the points inside the circle (about pi / 36 of them).
    EXPECT_NEAR(rows, 3600 * (1.0 - M_PI / 36.0), 40);
    EXPECT_GT(near, 0);
}

TEST_F(MapTest, ImageDataHidesEveryPointOutsideTheRock) {
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 41 --formats vti,csv --quantity sigma1");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // Read back with VTK itself: hidden points are those inside the opening; the shown ones match
    // the CSV's rows.
    const std::string script =
        "import sys, vtk\n"
        "r = vtk.vtkXMLImageDataReader(); r.SetFileName(sys.argv[1]); r.Update()\n"
        "d = r.GetOutput(); g = d.GetPointData().GetArray('vtkGhostType')\n"
        "s = d.GetPointData().GetArray('sigma1')\n"
        "shown = [i for i in range(d.GetNumberOfPoints()) if g.GetValue(i) == 0]\n"
        "print(d.GetDimensions()[0], d.GetDimensions()[1], len(shown), min(s.GetValue(i) for i in "
        "shown))\n";
    write_text_file(path("read.py"), script);
    const std::string command = std::string(SYSTEM_PYTHON) + " " + path("read.py") + " " +
                                path("circle.map.vti") + " > " + path("vtk.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream vtk(file_text(path("vtk.txt")));
    int columns = 0, rows = 0, shown = 0;
    double lowest_stress_1 = 0.0;
    vtk >> columns >> rows >> shown >> lowest_stress_1;
    EXPECT_EQ(columns, 41);
    EXPECT_EQ(rows, 41);
    const std::string csv = file_text(path("circle.map.csv"));
    EXPECT_EQ(shown, std::count(csv.begin(), csv.end(), '\n') - 1);
    EXPECT_GT(lowest_stress_1, 0.0);  // no zeros of the hidden points among the shown ones
}

// Every real is written in the shortest text that reads back to the value it was held in: the
// table's 64-bit values and coordinates as computed.
TEST_F(MapTest, TableHoldsTheComputedValuesBitForBit) {
    const SolvedModel model = solved_map(write_model("circle.dat", kKirschModel));
    const MapGrid grid = make_grid(MapWindow{-3.0, 3.0, -3.0, 3.0}, 21, 21, model.segments);
    const MapField field = evaluated_map(model, grid, 0);
    ASSERT_EQ(run_rokamap("circle.dat --window -3,3,-3,3 --grid 21x21 --formats csv").exit_status,
              0);
    std::stringstream csv(file_text(path("circle.map.csv")));
    std::string line;
    std::getline(csv, line);
    size_t k = 0;
    while (std::getline(csv, line)) {
        while (k < grid.x.size() && field.valid[k] == 0) ++k;
        ASSERT_LT(k, grid.x.size()) << line;
        const std::vector<std::string> fields = split(line, ',');
        const MapPointValues &v = field.values[k];
        EXPECT_EQ(std::strtod(fields[0].c_str(), nullptr), grid.x[k]) << line;
        EXPECT_EQ(std::strtod(fields[1].c_str(), nullptr), grid.y[k]) << line;
        const std::pair<const char *, double> columns[] = {
            {"sigma1", v.stress_1},
            {"sigma3", v.stress_3},
            {"sigma_xx", v.sxx},
            {"tau_xy", v.txy},
            {"sigma_zz", field.sigma_zz[k]},
            {"ux", v.disp_x},
            {"uy", v.disp_y},
            {"strength_factor", field.strength_ratio[k]}};
        for (const auto &[column, value] : columns) {
            EXPECT_EQ(std::strtod(fields[point_column(column, 2)].c_str(), nullptr), value)
                << column << ": " << line;
        }
        ++k;
    }
    EXPECT_GT(k, 300u);
}

// The image data's 32-bit arrays read back by VTK as the table's values rounded to 32 bits,
// its origin and spacing giving the grid's 64-bit points. pandas reads the 64-bit columns to
// the bit with float_precision="round_trip" only.
TEST_F(MapTest, ImageDataReadsBackAsTheTableBitForBit) {
    write_model("circle.dat", kKirschModel);
    ASSERT_EQ(run_rokamap("circle.dat --grid 21 --formats vti,csv").exit_status, 0);
    const std::string read_back = run_python(
        "import numpy as np, pandas as pd, vtk\n"
        "from vtkmodules.util.numpy_support import vtk_to_numpy\n"
        "def same(a, b):\n"
        "    return a.shape == b.shape and bool(np.all(a.view(np.uint32) == b.view(np.uint32)))\n"
        "faults = []\n"
        "table = pd.read_csv('circle.map.csv', float_precision='round_trip')\n"
        "r = vtk.vtkXMLImageDataReader(); r.SetFileName('circle.map.vti'); r.Update()\n"
        "d = r.GetOutput(); p = d.GetPointData()\n"
        "shown = vtk_to_numpy(p.GetArray('vtkGhostType')) == 0\n"
        "for column in ['sigma1', 'sigma3', 'sigma1_bearing_deg', 'tau_xy', 'u', "
        "'strength_factor', 'failure_angle_deg']:\n"
        "    if not same(vtk_to_numpy(p.GetArray(column))[shown], "
        "table[column].to_numpy().astype(np.float32)):\n"
        "        faults.append(column)\n"
        "nx, ny, _ = d.GetDimensions(); (ox, oy, _), (sx, sy, _) = d.GetOrigin(), d.GetSpacing()\n"
        "x = (ox + np.tile(np.arange(nx), ny) * sx)[shown]\n"
        "y = (oy + np.repeat(np.arange(ny), nx) * sy)[shown]\n"
        "if not np.array_equal(x, table['x'].to_numpy()): faults.append('x')\n"
        "if not np.array_equal(y, table['y'].to_numpy()): faults.append('y')\n"
        "print(len(table), ' '.join(faults))\n");
    std::stringstream result(read_back);
    size_t rows = 0;
    std::string faults;
    result >> rows;
    std::getline(result, faults);
    EXPECT_GT(rows, 300u);
    EXPECT_EQ(faults, " ");
}

// The image data holds 32-bit reals: a map whose 64-bit values pass their range is refused
// there, never written as inf, while the tables hold the values.
TEST_F(MapTest, ValuesBeyondThirtyTwoBitsAreNoImageData) {
    // A project's stresses stay within 1e12; a card model's may reach the 32-bit range.
    write_model("huge.dat",
                "'HUGE FIELD' 1 2 0 0 100 0 0.5 40000. 0.25 0. 0. 0.\n2e38 3e38\n"
                "20 0. 0. 0. 180. 3. 1. 0.\n20 0. 0. 180. 360. 3. 1. 0.\n0 /\n");
    const MapRun run = run_rokamap("huge.dat --formats csv,vti --grid 21");
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.err.find("rokamap: huge.map.vti: the map's values reach 5."), std::string::npos)
        << run.err;
    // A run's outputs are put in place all together or not at all.
    EXPECT_EQ(run.out, "");
    for (const char *output : {"huge.map.vti", "huge.map.csv", "huge.boundary.csv"}) {
        EXPECT_FALSE(file_exists(path(output))) << output;
    }
}

TEST_F(MapTest, WithoutAStrengthNoStrengthArraysAreWritten) {
    // A model without a UCS has no assessment: the image data leaves the strength's arrays out
    // (a 0 there would read as failed) and the table leaves their columns empty.
    write_model("no-ucs.dat",
                "'NO UCS' 1 2 0 0 100 0 0.5 1000. 0.25 0. 0. 0.\n5. 10.\n"
                "20 0. 0. 0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n0 /\n");
    ASSERT_EQ(run_rokamap("no-ucs.dat --grid 21 --formats vti,csv").exit_status, 0);
    write_text_file(
        path("arrays.py"),
        "import sys, vtk\n"
        "r = vtk.vtkXMLImageDataReader(); r.SetFileName(sys.argv[1]); r.Update()\n"
        "p = r.GetOutput().GetPointData()\n"
        "print(' '.join(sorted(p.GetArrayName(i) for i in range(p.GetNumberOfArrays()))))\n");
    const std::string command = std::string(SYSTEM_PYTHON) + " " + path("arrays.py") + " " +
                                path("no-ucs.map.vti") + " > " + path("arrays.txt");
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(file_text(path("arrays.txt")),
              "near_boundary sigma1 sigma1_bearing_deg sigma3 sigma_xx sigma_yy sigma_zz tau_xy u "
              "ux uy vtkGhostType\n");
    std::stringstream csv(file_text(path("no-ucs.map.csv")));
    std::string line;
    std::getline(csv, line);
    ASSERT_TRUE(std::getline(csv, line));
    const std::vector<std::string> fields = split(line, ',');
    ASSERT_EQ(fields.size(), kPointValueNames.size() + 3) << line;
    const size_t factor = point_column("strength_factor", 2);
    EXPECT_EQ(fields[factor] + fields[factor + 1] + fields[factor + 2], "") << line;
}

TEST_F(MapTest, FigureShowsFailedRockOnlyWhereItFails) {
    // The square's corners fail; the Kirsch circle's rock holds everywhere. Pixels inside the
    // bands carry the bands' exact colours (edges are blended), and the openings their grey.
    write_model("circle.dat", kKirschModel);
    ASSERT_EQ(run_rokamap("circle.dat --formats png").exit_status, 0);
    ASSERT_EQ(run_rokamap(example_path("07-square-opening.dat") + " --formats png --prefix square")
                  .exit_status,
              0);
    const std::vector<double> levels = default_levels(MapQuantity::kStrength, {}, 0.0);
    const std::vector<BandColour> colours = band_colours(MapQuantity::kStrength, levels);
    const auto count_pixels = [&](const std::string &name, bool failed_bands) {
        RgbImage image;
        EXPECT_TRUE(read_png(path(name), image)) << name;
        EXPECT_EQ(image.width, 2000);
        EXPECT_EQ(image.height, 1600);
        int32_t count = 0;
        for (size_t n = 0; n + 1 < levels.size(); ++n) {
            if ((levels[n + 1] <= 1.0) != failed_bands) continue;
            const uint32_t rgb =
                static_cast<uint32_t>(colours[n].r << 16 | colours[n].g << 8 | colours[n].b);
            count +=
                static_cast<int32_t>(std::count(image.pixels.begin(), image.pixels.end(), rgb));
        }
        return std::pair<int32_t, int32_t>(
            count,
            static_cast<int32_t>(std::count(image.pixels.begin(), image.pixels.end(), 0xD7D7D7u)));
    };
    // The colour bar shows every band: some 60 x 120 pixels each, four of them failed.
    const int32_t legend = 4 * 60 * 120;
    const auto [circle_failed, circle_opening] = count_pixels("circle.map.png", true);
    const auto [square_failed, square_opening] = count_pixels("square.map.png", true);
    EXPECT_LT(circle_failed, legend * 1.1);
    // The square's eight failed zones by its corners: some 7000 pixels beyond the legend's.
    EXPECT_GT(square_failed, circle_failed + 5000);
    EXPECT_GT(circle_opening, 10000);
    EXPECT_GT(square_opening, 80000);
}

TEST_F(MapTest, HelpAndVersionOnStandardOutput) {
    const MapRun help = run_rokamap("--help");
    EXPECT_EQ(help.exit_status, 0);
    for (const char *word :
         {"--window", "--grid", "--quantity", "--levels", "--formats", "--threads", "--line"}) {
        EXPECT_NE(help.out.find(word), std::string::npos) << word;
    }
    // A new user learns what it reads, sees three command lines to start from, and is told what
    // each mark of the options' forms means.
    EXPECT_NE(help.out.find("Reads a project file (NAME.toml"), std::string::npos) << help.out;
    int32_t examples = 0;
    for (const std::string &line : lines_of(help.out)) examples += line.rfind("  rokamap ", 0) == 0;
    EXPECT_EQ(examples, 3) << help.out;
    for (const char *mark : {" x 4", "...", ":{", ":INT in ["}) {
        if (help.out.find(mark) == std::string::npos) continue;
        const std::string explained = std::string(mark).substr(mark[0] == ' ' ? 1 : 0, 4);
        EXPECT_NE(help.out.find("'" + explained), std::string::npos) << mark;
    }
    const MapRun version = run_rokamap("--version");
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_NE(version.out.find("rokamap"), std::string::npos);
}

TEST_F(MapTest, RefusalsOnStandardErrorWithNonZeroExit) {
    write_model("circle.dat", kKirschModel);
    write_model("bad.dat", "'BAD' 1 2 0 0 100 0 0.5 1000. 0.25 100. X 1.\n");
    write_model("typo.toml", "colour = 1\n");
    write_model("no-ucs.dat",
                "'NO UCS' 1 2 0 0 100 0 0.5 1000. 0.25 0. 0. 0.\n5. 10.\n"
                "20 0. 0. 0. 180. 1. 1. 0.\n20 0. 0. 180. 360. 1. 1. 0.\n0 /\n");
    struct Refusal {
        const char *arguments;
        const char *message;
    };
    for (const Refusal &r :
         {Refusal{"missing.dat", "missing.dat"}, Refusal{"", "model"},
          Refusal{"circle.dat --grid 1", "grid"}, Refusal{"circle.dat --grid 20x", "grid"},
          Refusal{"circle.dat --window 1,0,0,1", "XMIN < XMAX"},
          Refusal{"circle.dat --window -inf,inf,0,1", "finite"},
          Refusal{"circle.dat --window -1e308,1e308,0,1", "overflow"},
          Refusal{"circle.dat --grid 1001", "from 2 to 1000"},
          Refusal{"circle.dat --window -21,21,0,2", "20:1"},
          // Windows that gave an empty table and a blank figure, and exit status 0.
          Refusal{"circle.dat --window -1e300,1e300,-1e300,1e300", "times the model's extent"},
          Refusal{"circle.dat --window 1000,1000.0000000001,0,1 --formats csv",
                  "not be told apart"},
          Refusal{"circle.dat --window -0.2,0.2,-0.2,0.2", "would be blank"},
          // A folder as the prefix wrote hidden files such as sub/.map.csv.
          Refusal{"circle.dat --prefix sub/", "names a folder"},
          Refusal{"circle.dat --prefix sub/.", "names a folder"},
          Refusal{"circle.dat --levels 1,0.5", "ascending"},
          Refusal{"circle.dat --quantity stress", "quantity"},
          Refusal{"circle.dat --formats gif", "formats"},
          Refusal{"circle.dat --memory-budget nan", "--memory-budget"},
          Refusal{"circle.dat --memory-budget inf", "--memory-budget"},
          Refusal{"circle.dat --memory-budget 0", "--memory-budget"},
          // Both readers' messages name the file and line once, on one line.
          Refusal{"bad.dat", "rokamap: bad.dat:1: record 1, item 12 (hb_m): \"X\" is not a real\n"},
          Refusal{"typo.toml", "rokamap: typo.toml:1: colour: unknown key\n"},
          Refusal{"no-ucs.dat --quantity strength", "no UCS"}}) {
        const MapRun run = run_rokamap(r.arguments);
        EXPECT_NE(run.exit_status, 0) << r.arguments;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << r.arguments << ": " << run.err;
        EXPECT_EQ(run.out, "") << r.arguments;
    }
    // A model without a UCS maps sigma1 when no quantity is asked for.
    const MapRun fallback = run_rokamap("no-ucs.dat --formats csv");
    EXPECT_EQ(fallback.exit_status, 0);
    EXPECT_NE(fallback.err.find("sigma1"), std::string::npos);
}

TEST_F(MapTest, LongModelPathIsReadWhole) {
    // roka's dialogue keeps 80 characters of a name; rokamap opens the path it is given.
    const std::string folder = path(std::string(90, 'd'));
    ASSERT_EQ(std::system(("mkdir '" + folder + "'").c_str()), 0);
    write_text_file(folder + "/circle.dat", kKirschModel);
    const MapRun run = run_rokamap("'" + folder + "/circle.dat' --grid 20 --formats csv");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, "circle.map.csv\ncircle.boundary.csv\n");
}

TEST_F(MapTest, BoundaryTableHoldsEveryMidpointInThePointColumns) {
    // The Kirsch circle of 40 elements in the field (5, 10), UCS 100: on the boundary sigma1 is
    // the tangential stress, within 2 % of the closed form's largest (25) at the midpoints, and
    // sigma3 the zero normal stress of an unsupported wall. Its one loop is "opening 1", the
    // elements numbered along it, each midpoint half an element beyond the one before's end.
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 20 --formats csv");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    std::stringstream csv(file_text(path("circle.boundary.csv")));
    std::string line;
    std::getline(csv, line);
    EXPECT_EQ(line,
              "opening,element,opening_element,distance_along,x,y,sigma1,sigma3,"
              "sigma1_bearing_deg,sigma_xx,sigma_yy,tau_xy,sigma_zz,ux,uy,u,strength_factor,"
              "failure,failure_angle_deg");
    const double element_length = 2.0 * std::sin(M_PI / 40.0);
    int32_t rows = 0;
    while (std::getline(csv, line)) {
        const std::vector<std::string> f = split(line, ',');
        ASSERT_EQ(f.size(), kBoundaryPlaceNames.size() + kPointValueNames.size()) << line;
        EXPECT_EQ(f[0], "opening 1");
        EXPECT_EQ(std::stoi(f[1]), rows + 1);
        EXPECT_EQ(std::stoi(f[2]), rows + 1);
        EXPECT_NEAR(std::stod(f[3]), (rows + 0.5) * element_length, 1e-5) << line;
        const double x = std::stod(f[4]), y = std::stod(f[5]);
        const double tangential = kirsch_boundary_stress(5.0, 10.0, 0.0, std::atan2(y, x));
        const auto column = [&](const char *name) { return f[point_column(name, 6)]; };
        EXPECT_NEAR(std::stod(column("sigma1")), tangential, 0.02 * 25.0) << line;
        EXPECT_NEAR(std::stod(column("sigma3")), 0.0, 1e-9) << line;
        // sigma1 runs along the wall: its bearing is the wall's, perpendicular to the radius.
        const double bearing = std::stod(column("sigma1_bearing_deg")) * M_PI / 180.0;
        EXPECT_NEAR(std::sin(bearing) * x + std::cos(bearing) * y, 0.0, 1e-6) << line;
        EXPECT_EQ(column("failure"), "none") << line;
        ++rows;
    }
    EXPECT_EQ(rows, 40);
}

// Two openings of a project: each row names its opening (quoted where the name holds a comma or
// a quote, as pandas reads it back), the elements are numbered and measured along each opening
// from its own start, and the default line tells each opening's count and element size.
TEST_F(MapTest, BoundaryTableAndMeshLinesNameEachOpening) {
    write_model("two.toml",
                "title = \"Two\"\nunits = { length = \"ft\", stress = \"ksi\" }\n"
                "[rock]\nyoung_modulus = 1000.0\npoisson_ratio = 0.25\n"
                "[field]\ntype = \"uniform\"\nsigma_xx = 1.0\nsigma_yy = 2.0\n"
                "[mesh]\nelement_length = 0.5\ngrading = false\n"
                "[[opening]]\nname = \"shaft, \\\"north\\\"\"\n"
                "circle = { centre = [0.0, 0.0], radius = 1.0 }\n"
                "[[opening]]\nname = \"drift\"\n"
                "points = [[4.0, -1.0], [6.0, -1.0], [6.0, 1.0], [4.0, 1.0]]\n");
    const MapRun run = run_rokamap("two.toml --grid 20 --formats csv");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The circle: 2 pi / 0.5 gives 13 chords of 2 sin(pi / 13); the square's sides 4 each.
    EXPECT_NE(run.err.find("rokamap: opening 'shaft, \"north\"': 13 elements, 0.4786 ft long\n"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("rokamap: opening 'drift': 16 elements, 0.5 ft long\n"),
              std::string::npos)
        << run.err;
    const std::string read_back = run_python(
        "import pandas as pd\n"
        "t = pd.read_csv('two.boundary.csv')\n"
        "for name, rows in t.groupby('opening', sort=False):\n"
        "    d = rows['distance_along']\n"
        "    print(repr(name), len(rows), rows['element'].iloc[0], "
        "list(rows['opening_element']) == list(range(1, len(rows) + 1)), "
        "'%.6g %.6g' % (d.iloc[0], d.iloc[-1]))\n");
    const double chord = 2.0 * std::sin(M_PI / 13.0);
    char expected[200];
    std::snprintf(expected, sizeof expected,
                  "'shaft, \"north\"' 13 1 True %.6g %.6g\n'drift' 16 14 True 0.25 7.75\n",
                  0.5 * chord, 12.5 * chord);
    EXPECT_EQ(read_back, expected);
}

// rokamap writes no result file and maps pass 0 alone: a model's many passes are no concern
// of its, so roka's warning about the passes zorplot can show stays roka's.
TEST_F(MapTest, ManyPassesRaiseNoWarningAboutTheResultFile) {
    std::string model = kKirschModel;
    model.replace(model.find(" 100 0 "), 7, " 100 20 ");  // 21 passes of 40 points
    write_model("circle.dat", model);
    const MapRun run = run_rokamap("circle.dat --grid 20 --formats csv");
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find("rokamap: 40 elements"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Warning"), std::string::npos) << run.err;
}

TEST_F(MapTest, UnwritableOutputIsAnError) {
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 20 --prefix no-such-folder/circle");
    EXPECT_NE(run.exit_status, 0);
    EXPECT_NE(run.err.find("no-such-folder/circle.map.png"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST_F(MapTest, ThinWindowKeepsTheGridLimitInItsOutputs) {
    // 200 across and a hundredth high: square cells would need some 28,000 columns.
    write_model("circle.dat", kKirschModel);
    const MapRun run =
        run_rokamap("circle.dat --grid 200 --window -100,100,0.5,0.51 --formats csv");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string csv = file_text(path("circle.map.csv"));
    EXPECT_LE(std::count(csv.begin(), csv.end(), '\n') - 1, 2 * kMaxGridSide);
}

TEST_F(MapTest, TwoLevelsDrawOneBandInItsOwnColour) {
    write_model("circle.dat", kKirschModel);
    struct OneBand {
        const char *quantity;
        MapQuantity value;
        std::vector<double> levels;
    };
    for (const OneBand &b : {OneBand{"sigma1", MapQuantity::kSigma1, {0.0, 1000.0}},
                             OneBand{"strength", MapQuantity::kStrength, {0.0, 100.0}},
                             OneBand{"displacement", MapQuantity::kDisplacement, {0.0, 1.0}}}) {
        const std::string levels = std::to_string(b.levels[0]) + "," + std::to_string(b.levels[1]);
        const MapRun run = run_rokamap("circle.dat --grid 40 --formats png --quantity " +
                                       std::string(b.quantity) + " --levels " + levels);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const BandColour c = band_colours(b.value, b.levels).at(0);
        const uint32_t rgb = static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b);
        RgbImage image;
        ASSERT_TRUE(read_png(path("circle.map.png"), image));
        // The rock fills most of the plot, some 1000 x 1000 pixels, the opening a ninth of it.
        EXPECT_GT(std::count(image.pixels.begin(), image.pixels.end(), rgb), 300000) << b.quantity;
    }
}

TEST_F(MapTest, LevelsEndingAtTheLimitDrawSoundRockApart) {
    // Kirsch's rock is sound everywhere: beyond levels 0 and 1 it takes the sound colour of a
    // band above 1, not the failed colour of the levels' one band.
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 40 --formats png --levels 0,1");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<BandColour> colours = band_colours(MapQuantity::kStrength, {0.0, 1.0, 2.0});
    const auto pixels_of = [](const RgbImage &image, const BandColour &c) {
        const uint32_t rgb = static_cast<uint32_t>(c.r << 16 | c.g << 8 | c.b);
        return std::count(image.pixels.begin(), image.pixels.end(), rgb);
    };
    RgbImage image;
    ASSERT_TRUE(read_png(path("circle.map.png"), image));
    EXPECT_GT(pixels_of(image, colours[1]), 300000);
    EXPECT_LT(pixels_of(image, colours[0]), 20000);
}

TEST_F(MapTest, OutputsDoNotDependOnTheThreadCount) {
    // The field's pixels and the value files' blocks are shared out among the threads.
    write_model("circle.dat", kKirschModel);
    for (const char *threads : {"1", "3"}) {
        const MapRun run =
            run_rokamap("circle.dat --grid 150 --formats png,svg,csv,vti --threads " +
                        std::string(threads) + " --prefix t" + threads);
        ASSERT_EQ(run.exit_status, 0) << run.err;
    }
    for (const char *suffix : {".map.png", ".map.svg", ".map.csv", ".map.vti", ".boundary.csv"}) {
        const std::string one = file_text(path(std::string("t1") + suffix));
        EXPECT_FALSE(one.empty()) << suffix;
        EXPECT_TRUE(one == file_text(path(std::string("t3") + suffix))) << suffix << " differs";
    }
}

TEST_F(MapTest, FineGridFigureHoldsTheFieldAsOneImage) {
    // Filled contours drew the field as polygons, some for every grid cell a band edge crosses
    // (36 MB of SVG for the heaviest model at 1,000 x 1,000); drawn at the figure's pixels it is
    // one embedded image (in the PDF an image with its transparency mask) beside the lines.
    write_model("circle.dat", kKirschModel);
    ASSERT_EQ(run_rokamap("circle.dat --grid 400 --formats svg,pdf").exit_status, 0);
    const auto count = [](const std::string &text, const std::string &mark) {
        size_t found = 0;
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count(file_text(path("circle.map.svg")), "<image"), 1u);
    EXPECT_EQ(count(file_text(path("circle.map.pdf")), "/ColorSpace /DeviceRGB"), 1u);
}

TEST_F(MapTest, ImplausibleConstantsAreWarnedOfOneLineEachAndTheRunGoesOn) {
    // A drift at 500 m; each case changes one line of it and must give its one warning.
    const std::string project =
        "title = \"Drift\"\n[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n"
        "[strength]\ncriterion = \"hoek-brown\"\nucs = 100.0\ngsi = 60.0\nmi = 10.0\n"
        "[field]\ntype = \"gravity\"\nunit_weight = 0.027\nk_ratio = 1.0\n"
        "[mesh]\nelement_length = 0.5\n"
        "[[opening]]\nname = \"drift\"\ncircle = { centre = [0.0, -500.0], radius = 2.0 }\n";
    struct Case {
        const char *from, *to, *warning;
    };
    for (const Case &c : {
             Case{"", "", nullptr},
             Case{"ucs = 100.0", "ucs = 9.0e7", "UCS 9e+07 MPa is above 1000 MPa"},
             Case{"ucs = 100.0", "ucs = 30000.0", "UCS 3e+04 MPa is larger than E 2e+04 MPa"},
             Case{"young_modulus = 20000.0", "young_modulus = 20.0", "E 20 MPa is below 100 MPa"},
             Case{"unit_weight = 0.027", "unit_weight = 27.0", "a value in kN/m3 given for MN/m3"},
             Case{"ucs = 100.0", "ucs = 1.0", "more than 10 times the rock's UCS 1 MPa"},
             Case{"[0.0, -500.0]", "[0.0, 1.0]", "above the surface (negative depth)"},
         }) {
        std::string text = project;
        if (*c.from != '\0') text.replace(text.find(c.from), std::strlen(c.from), c.to);
        write_model("drift.toml", text);
        const MapRun run = run_rokamap("drift.toml --grid 20 --formats csv");
        EXPECT_EQ(run.exit_status, 0) << c.to << ": " << run.err;
        if (c.warning == nullptr) {
            EXPECT_EQ(run.err.find("warning"), std::string::npos)
                << "the drift as it is: " << run.err;
            continue;
        }
        EXPECT_NE(run.err.find("rokamap: warning: "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.warning), std::string::npos) << c.to << ": " << run.err;
        EXPECT_FALSE(run.out.empty()) << c.to;  // the files are written
    }
}
