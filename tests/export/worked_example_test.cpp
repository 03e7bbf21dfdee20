// worked_example_test.cpp: the bundled circular opening exported, element 7 checked by hand
// against Kirsch's solution at the boundary (pass 0) and two pass steps into the rock
#include <cmath>
#include <filesystem>

#include "tests/export/export_support.h"
#include "tests/support/closed_forms.h"

namespace {
using WorkedExample = ExportTest;

const double kPi = std::acos(-1.0);
// The model: radius 5 at the origin, field sxx = 10, syy = 20, internal pressure 0.5, 24
// elements of 15 degrees from bearing 0, pass step 1.
constexpr double kRadius = 5.0, kFieldXx = 10.0, kFieldYy = 20.0, kPressure = 0.5;

struct Closed {
    double xx, yy, xy, sigma1, sigma3, bearing_deg;
};

// The closed-form tensor at (x, y), its principal values and the bearing of sigma1.
Closed closed_form(double x, double y) {
    Closed c;
    kirsch_stress(kFieldXx, kFieldYy, kPressure, kRadius, x, y, &c.xx, &c.yy, &c.xy);
    const double mean = 0.5 * (c.xx + c.yy);
    const double radius = std::hypot(0.5 * (c.xx - c.yy), c.xy);
    c.sigma1 = mean + radius;
    c.sigma3 = mean - radius;
    // sigma1 at angle phi from +x, tan 2 phi = 2 xy / (xx - yy); a bearing is 90 - phi.
    const double phi = 0.5 * std::atan2(2.0 * c.xy, c.xx - c.yy) * 180.0 / kPi;
    c.bearing_deg = std::fmod(90.0 - phi + 180.0, 180.0);
    return c;
}

double number(const std::map<std::string, std::string> &row, const char *column) {
    return std::stod(row.at(column));
}

// Bearings differ modulo a half turn.
double bearing_difference(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 180.0);
    return std::fmin(d, 180.0 - d);
}

void expect_row_matches(const std::map<std::string, std::string> &row, const Closed &c,
                        double stress_tolerance, double bearing_tolerance) {
    EXPECT_NEAR(number(row, "sigma1"), c.sigma1, stress_tolerance);
    EXPECT_NEAR(number(row, "sigma3"), c.sigma3, stress_tolerance);
    EXPECT_NEAR(number(row, "sigma_xx"), c.xx, stress_tolerance);
    EXPECT_NEAR(number(row, "sigma_yy"), c.yy, stress_tolerance);
    EXPECT_NEAR(number(row, "tau_xy"), c.xy, stress_tolerance);
    EXPECT_LT(bearing_difference(number(row, "sigma1_bearing_deg"), c.bearing_deg),
              bearing_tolerance);
}
}  // namespace

TEST_F(WorkedExample, ElementSevenAtTheBoundaryAndTwoStepsIn) {
    std::filesystem::copy_file(EXAMPLE_MODEL, "model.dat");
    ASSERT_EQ(run_command(ROKA_PATH " model.dat circle.res").status, 0);
    const RunResult run = run_command(ROKAEXPORT_PATH " circle.res -o circle.csv");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto rows = csv_rows(file_text("circle.csv"));
    ASSERT_EQ(rows.size(), 5u * 24u);
    const auto &boundary = rows[6];         // pass 0, element 7
    const auto &inside = rows[2 * 24 + 6];  // pass 2, element 7
    ASSERT_EQ(boundary.at("pass") + "/" + boundary.at("element"), "0/7");
    ASSERT_EQ(inside.at("pass") + "/" + inside.at("element"), "2/7");

    // Element 7 spans bearings 90 to 105: its midpoint lies at bearing 97.5, a cos 7.5 from
    // the centre, and its chord runs at bearing 187.5, that is 7.5 as an axis.
    const double mid = 97.5 * kPi / 180.0;
    const double r0 = kRadius * std::cos(7.5 * kPi / 180.0);
    EXPECT_NEAR(number(boundary, "x"), r0 * std::sin(mid), 1e-5);
    EXPECT_NEAR(number(boundary, "y"), r0 * std::cos(mid), 1e-5);
    // The boundary is free of shear, so sigma1 runs along the element, whose frame the file
    // uses at pass 0: the exported bearing is the chord's.
    EXPECT_NEAR(number(boundary, "sigma1_bearing_deg"), 7.5, 0.01);
    // Kirsch at the true boundary point of the same bearing: sigma3 the pressure, sigma1 the
    // hoop stress sxx + syy - 2 (sxx - syy) cos 2t - p with t = -7.5 degrees from +x.
    const Closed at_wall = closed_form(kRadius * std::sin(mid), kRadius * std::cos(mid));
    EXPECT_NEAR(at_wall.sigma1, 30.0 + 20.0 * std::cos(15.0 * kPi / 180.0) - 0.5, 1e-9);
    EXPECT_NEAR(at_wall.sigma3, kPressure, 1e-9);
    EXPECT_NEAR(at_wall.bearing_deg, 7.5, 1e-9);
    expect_row_matches(boundary, at_wall, 0.005 * at_wall.sigma1, 0.01);

    // Two pass steps along the normal (at bearing 97.5), where 24 constant elements are good
    // to about 2 % of the largest stress.
    const double r2 = r0 + 2.0;
    EXPECT_NEAR(number(inside, "x"), r2 * std::sin(mid), 1e-5);
    EXPECT_NEAR(number(inside, "y"), r2 * std::cos(mid), 1e-5);
    EXPECT_NEAR(number(inside, "distance"), 2.0, 1e-5);
    const Closed deeper = closed_form(number(inside, "x"), number(inside, "y"));
    expect_row_matches(inside, deeper, 0.02 * deeper.sigma1, 1.0);
}
