// survey_coordinates_test.cpp: a project drawn at survey coordinates maps as the same project
// at the origin, every grid column and query point at a coordinate of its own
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "rocklib/query_line.h"
#include "tests/map/map_support.h"

namespace {
// A circular opening of radius 5 about (east, north) in elements of 0.25, field (10, 20).
std::string circle_project(double east, double north) {
    std::ostringstream text;
    text.precision(17);
    text << "title = \"Survey circle\"\n"
            "[rock]\nyoung_modulus = 20000.0\npoisson_ratio = 0.25\n"
            "[strength]\ncriterion = \"hoek-brown\"\nucs = 100.0\nmb = 10.0\ns = 1.0\na = 0.5\n"
            "[field]\ntype = \"uniform\"\nsigma_xx = 10.0\nsigma_yy = 20.0\n"
            "[mesh]\nelement_length = 0.25\n"
            "[[opening]]\nname = \"circle\"\n"
         << "points = [[" << east + 5.0 << ".0, " << north << ".0], [" << east - 5.0 << ".0, "
         << north << ".0]]\nbulges = [1.0, 1.0]\n";
    return text.str();
}

constexpr double kEast = 500000.0, kNorth = 7000000.0;

// The largest difference of sigma1, sigma3 and the displacements of two evaluations, over the
// largest sigma1 (the displacements over the largest displacement).
struct Agreement {
    double stress = 0.0, stress_peak = 0.0, displacement = 0.0, displacement_peak = 0.0;
    template <typename Values>
    void add(const Values &a, const Values &b) {
        stress = std::fmax(stress, std::fmax(std::fabs(a.stress_1 - b.stress_1),
                                             std::fabs(a.stress_3 - b.stress_3)));
        stress_peak = std::fmax(stress_peak, std::fabs(a.stress_1));
        displacement = std::fmax(displacement, std::fmax(std::fabs(a.disp_x - b.disp_x),
                                                         std::fabs(a.disp_y - b.disp_y)));
        displacement_peak = std::fmax(displacement_peak, std::hypot(a.disp_x, a.disp_y));
    }
};
}  // namespace

TEST_F(MapTest, SurveyCoordinatesMapAsTheOrigin) {
    // In 32-bit points a grid at 7,000,000 N rounded 60 columns onto 26 values; the stresses,
    // which depend on positions relative to the elements only, must not see the offset.
    write_text_file(path("origin.toml"), circle_project(0.0, 0.0));
    write_text_file(path("survey.toml"), circle_project(kEast, kNorth));
    const SolvedModel origin = solved_map(path("origin.toml"));
    const SolvedModel survey = solved_map(path("survey.toml"));
    ASSERT_GT(origin.element_count(), 100);
    ASSERT_EQ(origin.element_count(), survey.element_count());

    Agreement boundary;
    for (int32_t j = 0; j < origin.element_count(); ++j) {
        boundary.add(origin.boundary_points[j], survey.boundary_points[j]);
    }
    // The vertices at 7,000,000 N are rounded to half a unit in the last place of a double,
    // 4.7e-10, which is 1.9e-9 of an element: the boundary's own stresses, which see their
    // element closest, move by as much (measured 1.4e-9 of the peak), the rest by less.
    EXPECT_LT(boundary.stress, 2e-9 * boundary.stress_peak);
    EXPECT_LT(boundary.displacement, 1e-9 * boundary.displacement_peak);

    const MapGrid at_origin =
        make_grid(MapWindow{-15.0, 15.0, -15.0, 15.0}, 60, 60, origin.segments);
    const MapGrid at_survey =
        make_grid(MapWindow{kEast - 15.0, kEast + 15.0, kNorth - 15.0, kNorth + 15.0}, 60, 60,
                  survey.segments);
    const std::set<double> columns(at_survey.x.begin(), at_survey.x.end());
    EXPECT_EQ(columns.size(), 60u);
    const MapField origin_field = evaluated_map(origin, at_origin, 0);
    const MapField survey_field = evaluated_map(survey, at_survey, 0);
    Agreement grid;
    int32_t compared = 0;
    for (size_t k = 0; k < at_origin.x.size(); ++k) {
        ASSERT_EQ(origin_field.valid[k], survey_field.valid[k]) << k;
        if (origin_field.valid[k] == 0) continue;
        grid.add(origin_field.values[k], survey_field.values[k]);
        ++compared;
    }
    EXPECT_GT(compared, 3000);
    EXPECT_LT(grid.stress, 1e-9 * grid.stress_peak);
    EXPECT_LT(grid.displacement, 1e-9 * grid.displacement_peak);
}

// The map's CSV and VTI, and a query line's table, read back by pandas and VTK: every column of
// the grid its own x, the image data's points those of the table to the bit.
TEST_F(MapTest, SurveyCoordinatesReadBackDistinct) {
    write_text_file(path("survey.toml"), circle_project(kEast, kNorth));
    const std::string line = "--line " + std::to_string(kEast + 5.0) + "," +
                             std::to_string(kNorth) + "," + std::to_string(kEast + 15.0) + "," +
                             std::to_string(kNorth) + ",101";
    const MapRun run = run_rokamap("survey.toml --grid 60 --formats csv,vti " + line);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    write_text_file(
        path("read_back.py"),
        "import numpy as np, pandas as pd, vtk\n"
        "from vtkmodules.util.numpy_support import vtk_to_numpy\n"
        "table = pd.read_csv('survey.map.csv', float_precision='round_trip')\n"
        "r = vtk.vtkXMLImageDataReader(); r.SetFileName('survey.map.vti'); r.Update()\n"
        "d = r.GetOutput()\n"
        "shown = vtk_to_numpy(d.GetPointData().GetArray('vtkGhostType')) == 0\n"
        "nx, ny, _ = d.GetDimensions(); (ox, oy, _), (sx, sy, _) = d.GetOrigin(), d.GetSpacing()\n"
        "x = (ox + np.tile(np.arange(nx), ny) * sx)[shown]\n"
        "y = (oy + np.repeat(np.arange(ny), nx) * sy)[shown]\n"
        "query = pd.read_csv('survey.query-line1.csv', float_precision='round_trip')\n"
        "print(nx, table['x'].nunique(), table['y'].nunique(), len(table) - len(table[['x', "
        "'y']].drop_duplicates()), int(np.array_equal(x, table['x'].to_numpy())), "
        "int(np.array_equal(y, table['y'].to_numpy())), len(query), query['x'].nunique())\n");
    const std::string command = "cd " + folder_->path() + " && " + std::string(SYSTEM_PYTHON) +
                                " read_back.py > read_back.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::stringstream result(file_text(path("read_back.txt")));
    int columns = 0, xs = 0, ys = 0, duplicates = -1, same_x = 0, same_y = 0, rows = 0,
        query_xs = 0;
    result >> columns >> xs >> ys >> duplicates >> same_x >> same_y >> rows >> query_xs;
    EXPECT_EQ(columns, 60);
    EXPECT_EQ(xs, 60);
    EXPECT_EQ(ys, 60);
    EXPECT_EQ(duplicates, 0);
    EXPECT_EQ(same_x, 1);
    EXPECT_EQ(same_y, 1);
    EXPECT_GT(rows, 90);
    EXPECT_EQ(query_xs, rows);
}
