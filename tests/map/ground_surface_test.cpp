// ground_surface_test.cpp: the open pit example under its free surface: the level beside the rim
// carries no traction, and the stress behind the toe settles as the profile's elements shrink
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "rocklib/rock.h"
#include "tests/map/map_support.h"

namespace {
const std::string kPit = std::string(EXAMPLES_DIR) + "/projects/open-pit.toml";

// The pit example with its profile's elements `element_length` long, solved.
RockSolution solved_pit(double element_length) {
    std::ifstream file(kPit);
    std::stringstream text;
    text << file.rdbuf();
    std::string project = text.str();
    const std::string key = "element_length = ";
    const size_t at = project.find(key);
    EXPECT_NE(at, std::string::npos);
    project.replace(at, project.find('\n', at) - at, key + std::to_string(element_length));
    RockModel model;
    Status status = RockModel::from_project_text(project, kPit, &model);
    EXPECT_TRUE(status.ok()) << status.message();
    RockSolution solution;
    status = model.solve(SolverSettings{}, &solution);
    EXPECT_TRUE(status.ok()) << status.message();
    return solution;
}

PointTable values_at(const RockSolution &solution, const std::vector<double> &x,
                     const std::vector<double> &y) {
    PointTable table;
    const Status status = solution.points(x.data(), y.data(), x.size(), 0, &table);
    EXPECT_TRUE(status.ok()) << status.message();
    return table;
}

TEST(GroundSurface, TheLevelBesideThePitCarriesNoTraction) {
    const RockSolution solution = solved_pit(1.0);
    // The level on both sides of the pit (its rims at x = -60 and 60, ends of elements, left
    // out), on the surface itself: just below it the shear grows with the depth times the
    // gradient of the horizontal stress.
    std::vector<double> x, y;
    for (int32_t k = 0; k < 40; ++k) {
        x.push_back(-100.0 + k);
        x.push_back(100.0 - k);
    }
    y.assign(x.size(), 0.0);
    const PointTable table = values_at(solution, x, y);
    const std::vector<double> &sxx = table_column(table, "sigma_xx");
    const std::vector<double> &syy = table_column(table, "sigma_yy");
    const std::vector<double> &txy = table_column(table, "tau_xy");
    // The field's vertical stress at the pit's floor, 40 m down.
    const double field = 0.026 * 40.0;
    double largest_sxx = 0.0;
    for (size_t k = 0; k < x.size(); ++k) {
        ASSERT_EQ(int{table.valid[k]}, 1) << x[k];
        EXPECT_LT(std::abs(syy[k]), 1e-8 * field) << x[k];
        EXPECT_LT(std::abs(txy[k]), 1e-8 * field) << x[k];
        largest_sxx = std::max(largest_sxx, std::abs(sxx[k]));
    }
    // The surface is loaded along itself: the check above is not of an empty field.
    EXPECT_GT(largest_sxx, 0.01 * field);
}

TEST(GroundSurface, TheStressBehindTheToeSettlesAsTheProfileIsRefined) {
    // One metre behind the toe of the right-hand lower slope (20, -40), under the slope.
    const std::vector<double> x{21.0}, y{-40.0};
    std::vector<PointTable> tables;
    for (double length : {0.25, 0.125, 0.0625})
        tables.push_back(values_at(solved_pit(length), x, y));
    const auto change = [&](size_t a, size_t b) {
        double squares = 0.0;
        for (const char *name : {"sigma_xx", "sigma_yy", "tau_xy"}) {
            const double d = table_column(tables[b], name)[0] - table_column(tables[a], name)[0];
            squares += d * d;
        }
        return std::sqrt(squares) / table_column(tables[b], "sigma1")[0];
    };
    // The last halving moves the stress by less than 0.5 % of the major principal stress, and
    // by less than the halving before it did.
    EXPECT_LT(change(1, 2), 0.005);
    EXPECT_LT(change(1, 2), change(0, 1));
    const double s1_fine = table_column(tables[2], "sigma1")[0],
                 s1 = table_column(tables[1], "sigma1")[0];
    EXPECT_LT(std::abs(s1_fine / s1 - 1.0), 0.005);
}
}  // namespace
