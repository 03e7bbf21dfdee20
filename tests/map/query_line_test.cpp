// query_line_test.cpp: query lines: their points against Kirsch's solution, their crossings,
// table and chart, and the --line option of a whole run
#include "rocklib/query_line.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "common/output_file.h"
#include "common/point_columns.h"
#include "rokamap/query_chart.h"
#include "rokamap/query_summary.h"
#include "rokamap/query_table.h"
#include "rokamap/strength_line.h"
#include "tests/map/map_support.h"
#include "tests/support/closed_forms.h"
#include "tests/support/error_measure.h"
#include "tests/support/png_reader.h"

namespace {
// The Kirsch circle's 40-sided polygon: its vertices on the unit circle, its sides' midpoints at
// cos(pi / 40), and its element length.
const double kInscribed = std::cos(M_PI / 40.0);
const double kElementLength = 2.0 * std::sin(M_PI / 40.0);

std::vector<std::string> split(const std::string &line) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    for (std::string field; std::getline(stream, field, ',');) fields.push_back(field);
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

ProjectQueryLine query_line(double x1, double y1, double x2, double y2, int32_t points) {
    ProjectQueryLine line;
    line.name = "test";
    line.from = {x1, y1};
    line.to = {x2, y2};
    line.points = points;
    return line;
}

std::string expected_header() {
    std::string header = "distance,x,y";
    for (const char *name : kPointValueNames) header += std::string(",") + name;
    return header + ",near_boundary";
}

// Files in `folder` whose names hold `part`.
int32_t files_named(const std::string &folder, const std::string &part) {
    int32_t count = 0;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(part) != std::string::npos) ++count;
    }
    return count;
}
}  // namespace

TEST_F(MapTest, LineAcrossTheKirschCircle) {
    // 40 elements, field (5, 10). Lines through the opening: along the x axis (through two of the
    // polygon's vertices), off it, and along a diagonal.
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    // A line that passes over the top within one element length of it meets the boundary
    // nowhere, yet has near points.
    struct Case {
        ProjectQueryLine line;
        size_t crossings;
    };
    for (const Case &c : {Case{query_line(-3.0, 0.0, 3.0, 0.0, 121), 2},
                          Case{query_line(-3.0, 0.3, 3.0, 0.3, 121), 2},
                          Case{query_line(-2.5, -2.0, 2.0, 2.5, 301), 2},
                          Case{query_line(-3.0, 1.05, 3.0, 1.05, 121), 0}}) {
        const ProjectQueryLine &line = c.line;
        SCOPED_TRACE(testing::Message() << line.from[0] << "," << line.from[1] << " to "
                                        << line.to[0] << "," << line.to[1]);
        QueryLineValues v;
        const Status status = evaluate_query_line(model, line, 0, &v);
        ASSERT_TRUE(status.ok()) << status.message();
        const double dx = line.to[0] - line.from[0], dy = line.to[1] - line.from[1];
        EXPECT_DOUBLE_EQ(v.length, std::hypot(dx, dy));
        ASSERT_EQ(v.distance.size(), static_cast<size_t>(line.points));

        // Two crossings, each once, on the polygon: between its sides' midpoints and vertices,
        // to the 32-bit reals of the element ends the reader generates.
        ASSERT_EQ(v.crossings.size(), c.crossings);
        for (double d : v.crossings) {
            const double t = d / v.length;
            const double r = std::hypot(line.from[0] + t * dx, line.from[1] + t * dy);
            EXPECT_GE(r, kInscribed - 1e-6) << d;
            EXPECT_LE(r, 1.0 + 1e-6) << d;
        }
        if (line.from[1] == 0.0) {
            EXPECT_NEAR(v.crossings[0], 2.0, 1e-6);  // through the vertices at x = -1 and 1
            EXPECT_NEAR(v.crossings[1], 4.0, 1e-6);
        }

        ErrorMeasure far_stress;
        int32_t far_points = 0, near_points = 0;
        for (size_t k = 0; k < v.distance.size(); ++k) {
            const double x = v.points.x[k], y = v.points.y[k];
            const double t = v.distance[k] / v.length;
            EXPECT_NEAR(x, line.from[0] + t * dx, 1e-6);
            EXPECT_NEAR(y, line.from[1] + t * dy, 1e-6);
            const double r = std::hypot(x, y);
            if (r < kInscribed) {
                EXPECT_EQ(v.points.place[k], PointPlace::kOpening) << x << ", " << y;
                EXPECT_EQ(v.field.valid[k], 0) << x << ", " << y;
            }
            if (r > 1.0) {
                EXPECT_EQ(v.field.valid[k], 1) << x << ", " << y;
            }
            // Near: within one element length of the polygon, which lies between kInscribed
            // and 1; a hundredth of slack on either side.
            if (r > 1.0 && r < kInscribed + kElementLength - 0.01) {
                EXPECT_EQ(v.points.near_boundary[k], 1) << x << ", " << y;
            }
            if (r > 1.0 + kElementLength + 0.01) {
                EXPECT_EQ(v.points.near_boundary[k], 0) << x << ", " << y;
            }
            near_points += v.points.near_boundary[k];
            if (r < 1.5 || v.field.valid[k] == 0) continue;
            // Beyond r = 1.5 within the map's measured accuracy (1.24 % of the largest stress).
            double xx, yy, xy;
            kirsch_stress(5.0, 10.0, 0.0, 1.0, x, y, &xx, &yy, &xy);
            const double mean = 0.5 * (xx + yy), radius = std::hypot(0.5 * (xx - yy), xy);
            const MapPointValues &p = v.field.values[k];
            far_stress.add(p.sxx, xx);
            far_stress.add(p.syy, yy);
            far_stress.add(p.txy, xy);
            far_stress.add(p.stress_1, mean + radius);
            far_stress.add(p.stress_3, mean - radius);
            ++far_points;
        }
        EXPECT_GT(near_points, 0);
        EXPECT_GT(far_points, line.points / 2);
        EXPECT_LT(far_stress.relative(), 0.013);
    }
}

TEST_F(MapTest, CrossingThroughAVertexCountsOnce) {
    // A line from a vertex of the polygon straight out: both elements that meet there end on
    // the line's first point.
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    const BoundarySegment &s = model.segments[5];
    QueryLineValues v;
    ASSERT_TRUE(
        evaluate_query_line(model, query_line(s.x1, s.y1, 3.0 * s.x1, 3.0 * s.y1, 21), 0, &v).ok());
    ASSERT_EQ(v.crossings.size(), 1u);
    EXPECT_EQ(v.crossings[0], 0.0);
    // The first point lies on the elements' common end, where the kernels have no value.
    EXPECT_EQ(v.field.valid[0], 0);
    EXPECT_EQ(v.field.valid[1], 1);
}

TEST_F(MapTest, StrengthLineIsWhereTheAssessmentGivesFactorOne) {
    // sigma1 at failure for each point's sigma3, over that point's sigma1, is the point's own
    // strength factor wherever the criterion gives a shear strength: the line and the factor
    // come from one criterion.
    const SolvedModel model = solved_map(example_path("02-horseshoe-tunnel-at-depth.dat"));
    const MapWindow w = default_window(model.segments);
    QueryLineValues v;
    ASSERT_TRUE(evaluate_query_line(model,
                                    query_line(w.x_min, 0.5 * (w.y_min + w.y_max), w.x_max,
                                               0.5 * (w.y_min + w.y_max), 401),
                                    0, &v)
                    .ok());
    int32_t compared = 0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        const MapPointValues &p = v.field.values[k];
        double sigma1 = 0.0;
        if (!failure_sigma1(model, p.stress_3, v.field.sigma_zz[k], sigma1) || p.stress_1 < 1.0)
            continue;
        EXPECT_NEAR(sigma1 / p.stress_1, v.field.strength_ratio[k],
                    1e-9 * v.field.strength_ratio[k]);
        ++compared;
    }
    EXPECT_GT(compared, 200);
    // Below the tensile strength there is no line; with no strength at all, none either.
    double sigma1 = 0.0;
    EXPECT_FALSE(failure_sigma1(model, -1e6, 0.0, sigma1));
    SolvedModel no_strength = model;
    no_strength.strength = RockStrength{};
    EXPECT_FALSE(failure_sigma1(no_strength, 10.0, 10.0, sigma1));
    // Where the criterion takes the stress along the axis, the line is at the least of sigma3
    // and sigma_zz: a card model's does not, a project that gives it does.
    ASSERT_TRUE(failure_sigma1(model, 10.0, 2.0, sigma1));
    const double plane = sigma1;
    SolvedModel axis = model;
    axis.out_of_plane_criterion = true;
    ASSERT_TRUE(failure_sigma1(axis, 10.0, 2.0, sigma1));
    EXPECT_EQ(plane, failure_major_stress(model.strength, 10.0));
    EXPECT_EQ(sigma1, failure_major_stress(model.strength, 2.0));

    // Along a line of a project that gives sigma_zz (40, beyond sigma1 far out, below sigma3 by
    // the wall's sides) the line over the greatest stress is the factor again.
    const SolvedModel given = solved_map(
        write_model("axis.toml",
                    "title = \"axis\"\n[rock]\nyoung_modulus = 1000\npoisson_ratio = 0.25\n"
                    "[strength]\ncriterion = \"hoek-brown\"\nucs = 100\nmb = 2\ns = 0.01\na = 0.5\n"
                    "[field]\ntype = \"uniform\"\nsigma_xx = 30\nsigma_yy = 10\nsigma_zz = 40\n"
                    "[mesh]\nelement_length = 0.1\n[[opening]]\nname = \"hole\"\n"
                    "circle = { centre = [0, 0], radius = 1 }\n"));
    ASSERT_TRUE(evaluate_query_line(given, query_line(0.0, 1.0, 0.0, 6.0, 101), 0, &v).ok());
    compared = 0;
    for (size_t k = 0; k < v.distance.size(); ++k) {
        if (v.field.valid[k] == 0) continue;
        const MapPointValues &p = v.field.values[k];
        const double greatest = std::max(p.stress_1, v.field.sigma_zz[k]);
        if (!failure_sigma1(given, p.stress_3, v.field.sigma_zz[k], sigma1)) continue;
        EXPECT_NEAR(sigma1 / greatest, v.field.strength_ratio[k], 1e-9 * v.field.strength_ratio[k]);
        ++compared;
    }
    EXPECT_GT(compared, 90);
}

TEST_F(MapTest, QueryTableHoldsTheRockPointsOfTheLine) {
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    QueryLineValues v;
    ASSERT_TRUE(evaluate_query_line(model, query_line(-3.0, 0.3, 3.0, 0.3, 121), 0, &v).ok());
    // With the model's strength, and as a model without a UCS would have it.
    for (const bool has_strength : {true, false}) {
        SolvedModel shown = model;
        if (!has_strength) shown.strength = RockStrength{};
        const std::string csv = path(has_strength ? "with.csv" : "without.csv");
        OutputFile output;
        ASSERT_TRUE(output.open(csv).ok());
        write_query_csv(output.stream(), shown, v);
        ASSERT_TRUE(output.commit().ok());
        const std::vector<std::string> lines = lines_of(file_text(csv));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], expected_header());
        // Every valid point, in order, its values read back to the bit.
        size_t k = 0;
        for (size_t n = 1; n < lines.size(); ++n, ++k) {
            while (k < v.distance.size() && v.field.valid[k] == 0) ++k;
            ASSERT_LT(k, v.distance.size());
            const std::vector<std::string> f = split(lines[n]);
            ASSERT_EQ(f.size(), kPointValueNames.size() + 4) << lines[n];
            const auto column = [&](const char *name) { return f[point_column(name, 3)]; };
            EXPECT_EQ(std::stod(f[0]), v.distance[k]);
            EXPECT_EQ(std::stod(f[1]), v.points.x[k]);
            EXPECT_EQ(std::stod(f[2]), v.points.y[k]);
            EXPECT_EQ(std::stod(column("sigma1")), v.field.values[k].stress_1);
            EXPECT_EQ(std::stod(column("sigma_xx")), v.field.values[k].sxx);
            EXPECT_EQ(std::stod(column("sigma_zz")), v.field.sigma_zz[k]);
            EXPECT_EQ(f.back(), v.points.near_boundary[k] != 0 ? "1" : "0");
            if (has_strength) {
                EXPECT_EQ(std::stod(column("strength_factor")), v.field.strength_ratio[k]);
                EXPECT_EQ(column("failure"), "none") << lines[n];  // strong rock everywhere
            } else {
                EXPECT_EQ(
                    column("strength_factor") + column("failure") + column("failure_angle_deg"), "")
                    << lines[n];
            }
        }
        while (k < v.distance.size() && v.field.valid[k] == 0) ++k;
        EXPECT_EQ(k, v.distance.size()) << "rows missing from the table";
    }
}

TEST_F(MapTest, QueryChartReplacesAnOlderFileWhole) {
    const SolvedModel model = solved_map(write_model("kirsch.dat", kKirschModel));
    QueryLineValues v;
    ASSERT_TRUE(evaluate_query_line(model, query_line(-3.0, 0.3, 3.0, 0.3, 61), 0, &v).ok());
    write_text_file(path("old.png"), "old");
    OutputFile output;
    ASSERT_TRUE(output.open(path("old.png")).ok());
    ASSERT_TRUE(write_query_chart(output, "png", model, v).ok());
    ASSERT_TRUE(output.commit().ok());
    RgbImage image;
    EXPECT_TRUE(read_png(path("old.png"), image));
    EXPECT_EQ(files_named(folder_->path(), ".new-"), 0);
}

TEST_F(MapTest, RunWithLinesWritesTheirTablesAndCharts) {
    write_model("circle.dat", kKirschModel);
    const MapRun run = run_rokamap("circle.dat --grid 20 --line -3,0.3,3,0.3,121 --line=-3,-3,3,3");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // After the map's outputs, each line's in the order of the formats.
    EXPECT_EQ(run.out,
              "circle.map.png\ncircle.map.svg\ncircle.map.csv\ncircle.boundary.csv\n"
              "circle.query-line1.png\ncircle.query-line1.svg\ncircle.query-line1.csv\n"
              "circle.query-line2.png\ncircle.query-line2.svg\ncircle.query-line2.csv\n"
              "circle.query-summary.csv\n");
    // The points inside the polygon are left out of the tables; line2 has the 101 points of
    // the default.
    const struct {
        const char *name;
        int32_t points;
        double y_of_x, y0;
    } lines[] = {{"line1", 121, 0.0, 0.3}, {"line2", 101, 1.0, 0.0}};
    for (const auto &line : lines) {
        const std::vector<std::string> rows =
            lines_of(file_text(path(std::string("circle.query-") + line.name + ".csv")));
        ASSERT_FALSE(rows.empty()) << line.name;
        EXPECT_EQ(rows[0], expected_header());
        int32_t inside = 0;
        for (int32_t k = 0; k < line.points; ++k) {
            const double x = -3.0 + 6.0 * k / (line.points - 1);
            if (std::hypot(x, line.y_of_x * x + line.y0) < kInscribed) ++inside;
        }
        EXPECT_EQ(static_cast<int32_t>(rows.size()) - 1, line.points - inside) << line.name;
        RgbImage image;
        ASSERT_TRUE(read_png(path(std::string("circle.query-") + line.name + ".png"), image));
        EXPECT_EQ(image.width, 2000);  // 10 inches at 200 dots an inch; the height follows
        EXPECT_GT(image.height, 1000);
        const std::string svg = file_text(path(std::string("circle.query-") + line.name + ".svg"));
        EXPECT_NE(svg.find("<svg"), std::string::npos);
        EXPECT_NE(svg.find("</svg>"), std::string::npos);
    }
    EXPECT_EQ(files_named(folder_->path(), ".new-"), 0);

    // --formats limits the lines' outputs too: no chart without png or svg, no table without csv.
    const MapRun csv_only = run_rokamap("circle.dat --grid 20 --formats csv --line 0,2,0,4");
    EXPECT_EQ(csv_only.out,
              "circle.map.csv\ncircle.boundary.csv\ncircle.query-line1.csv\n"
              "circle.query-summary.csv\n");
    const MapRun svg_vti = run_rokamap("circle.dat --grid 20 --formats svg,vti --line 0,2,0,4,5");
    EXPECT_EQ(svg_vti.out, "circle.map.svg\ncircle.map.vti\ncircle.query-line1.svg\n");
    // A chart follows every figure format the map is written in.
    const MapRun pdf = run_rokamap("circle.dat --grid 20 --formats pdf --line 0,2,0,4");
    ASSERT_EQ(pdf.exit_status, 0) << pdf.err;
    EXPECT_EQ(pdf.out, "circle.map.pdf\ncircle.query-line1.pdf\n");
    const std::string chart = file_text(path("circle.query-line1.pdf"));
    EXPECT_EQ(chart.rfind("%PDF-", 0), 0u);
    EXPECT_NE(chart.find("%%EOF"), std::string::npos);
}

TEST_F(MapTest, BadLinesAreRefused) {
    write_model("circle.dat", kKirschModel);
    struct Refusal {
        const char *line;
        const char *message;
    };
    for (const Refusal &r :
         {Refusal{"0,2,0", "X1,Y1,X2,Y2"}, Refusal{"0,2,0,4,5,6", "X1,Y1,X2,Y2"},
          Refusal{"0,2,,4", "finite numbers"}, Refusal{"0,2,x,4", "finite"},
          Refusal{"0,2,inf,4", "finite"}, Refusal{"0,2,nan,4", "finite"},
          Refusal{"1,2,1,2", "same point"}, Refusal{"0,2,0,4,1", "from 2 to"},
          Refusal{"0,2,0,4,10001", "from 2 to 10000"}, Refusal{"0,2,0,4,2.5", "whole number"},
          Refusal{"0,2,0,4,", "whole number"}}) {
        const MapRun run =
            run_rokamap(std::string("circle.dat --grid 20 --line=") + r.line + " --formats csv");
        EXPECT_NE(run.exit_status, 0) << r.line;
        EXPECT_NE(run.err.find("--line"), std::string::npos) << r.line << ": " << run.err;
        EXPECT_NE(run.err.find(r.message), std::string::npos) << r.line << ": " << run.err;
        EXPECT_EQ(run.out, "") << r.line;
    }
}

// The summary's integrals on a line of five points, the middle one inside an opening: the
// trapezoids of the stretches 0-1 and 3-4 only. The line runs at 45 degrees through the constant
// stress (1, 3, 1): across it 2 - 1, along it 2 + 1. The factor passes 1 halfway along 0-1 and
// stays below it along 3-4; the opening's point's low factor is no rock's.
TEST(QuerySummaryTest, TrapezoidsOverTheRockStretchesOnly) {
    QueryLineValues v;
    v.line = query_line(0.0, 0.0, 4.0 / std::sqrt(2.0), 4.0 / std::sqrt(2.0), 5);
    v.length = 4.0;
    v.distance = {0.0, 1.0, 2.0, 3.0, 4.0};
    for (double d : v.distance) {
        v.points.x.push_back(static_cast<float>(d / std::sqrt(2.0)));
        v.points.y.push_back(static_cast<float>(d / std::sqrt(2.0)));
    }
    v.field.valid = {1, 1, 0, 1, 1};
    MapPointValues stress{};
    stress.sxx = 1.0;
    stress.syy = 3.0;
    stress.txy = 1.0;
    v.field.values.assign(5, stress);
    v.field.values[2].syy = 1e9;  // inside the opening: never taken
    v.field.strength_ratio = {0.5, 1.5, 0.1, 0.8, 0.9};
    v.field.fail_angle.assign(5, 30.0);

    const QuerySummary s = summarise_query_line(v, true);
    EXPECT_DOUBLE_EQ(s.length, 4.0);
    EXPECT_DOUBLE_EQ(s.rock_length, 2.0);
    EXPECT_DOUBLE_EQ(s.sigma_normal_mean, 1.0);
    EXPECT_DOUBLE_EQ(s.sigma_along_mean, 3.0);
    EXPECT_EQ(s.factor_min, 0.5);
    EXPECT_EQ(s.factor_min_distance, 0.0);
    EXPECT_EQ(s.factor_min_x, 0.0);
    EXPECT_DOUBLE_EQ(s.failed_length, 1.5);
    // Without a strength the strength's figures are empty, the stresses the same.
    const QuerySummary unassessed = summarise_query_line(v, false);
    EXPECT_TRUE(std::isnan(unassessed.factor_min) && std::isnan(unassessed.failed_length));
    EXPECT_DOUBLE_EQ(unassessed.sigma_normal_mean, 1.0);
}

// Across Kirsch's circle (radius 1, field 5 across the line and 10 along... the line runs along
// x, so its normal stress is sigma_yy): the summary read back with pandas against the closed
// form's averages over the same rock stretches (Simpson's rule on a fine grid), within 0.5 %;
// the hole's points are out of both, and the weakest point is on the sidewall, at x = +-1.
TEST_F(MapTest, SummaryOfALineAcrossTheKirschCircle) {
    write_model("kirsch.toml",
                "title = \"Kirsch\"\n[rock]\nyoung_modulus = 10000.0\npoisson_ratio = 0.25\n"
                "[strength]\ncriterion = \"hoek-brown\"\nform = \"original\"\nucs = 30.0\n"
                "m = 10.0\ns = 1.0\n"
                "[field]\ntype = \"uniform\"\nsigma_xx = 5.0\nsigma_yy = 10.0\n"
                "[mesh]\nelement_length = 0.02\n"
                "[[opening]]\nname = \"hole\"\ncircle = { centre = [0.0, 0.0], radius = 1.0 }\n"
                "[[query_line]]\nname = \"across\"\nfrom = [-4.0, 0.0]\nto = [4.0, 0.0]\n"
                "points = 801\n");
    const MapRun run = run_rokamap("kirsch.toml --grid 20 --formats csv");
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string read_back = run_python(
        "import pandas as pd\n"
        "t = pd.read_csv('kirsch.query-summary.csv', float_precision='round_trip')\n"
        "r = t.iloc[0]\n"
        "print(r['line'], r['length'], r['rock_length'], r['sigma_normal_mean'], "
        "r['sigma_along_mean'], r['strength_factor_min'], r['strength_factor_min_x'], "
        "r['strength_factor_min_y'], r['failed_length'])\n");
    std::stringstream row(read_back);
    std::string name;
    double length, rock, normal, along, factor, min_x, min_y, failed;
    row >> name >> length >> rock >> normal >> along >> factor >> min_x >> min_y >> failed;
    ASSERT_FALSE(row.fail()) << row.str();
    EXPECT_EQ(name, "across");
    EXPECT_EQ(length, 8.0);
    // Rock from the first point off the wall to 4 on each side: from 1.00 (between two vertices
    // of the polygon, outside it) or 1.01 (on a vertex, skipped).
    const double near_side = rock > 5.995 ? 3.0 : 2.99, far_side = rock - near_side;
    EXPECT_TRUE(std::fabs(far_side - 3.0) < 1e-9 || std::fabs(far_side - 2.99) < 1e-9) << rock;
    // The closed form's integrals of sigma_yy and sigma_xx from x = 4 - side to 4.
    const auto integrals = [](double side, double *normal, double *along) {
        constexpr int kIntervals = 30000;
        *normal = *along = 0.0;
        for (int k = 0; k <= kIntervals; ++k) {
            const double x = 4.0 - side + side * k / kIntervals;
            const double weight = k == 0 || k == kIntervals ? 1.0 : k % 2 == 1 ? 4.0 : 2.0;
            double sxx, syy, sxy;
            kirsch_stress(5.0, 10.0, 0.0, 1.0, x, 0.0, &sxx, &syy, &sxy);
            *normal += weight * syy * side / (3.0 * kIntervals);
            *along += weight * sxx * side / (3.0 * kIntervals);
        }
    };
    double normal_near, along_near, normal_far, along_far;
    integrals(near_side, &normal_near, &along_near);
    integrals(far_side, &normal_far, &along_far);
    const double normal_mean = (normal_near + normal_far) / rock;
    const double along_mean = (along_near + along_far) / rock;
    EXPECT_NEAR(normal, normal_mean, 0.005 * normal_mean);
    EXPECT_NEAR(along, along_mean, 0.005 * along_mean);
    EXPECT_NEAR(std::fabs(min_x), 1.0, 0.0100001);
    EXPECT_EQ(min_y, 0.0);
    EXPECT_GT(factor, 0.0);
    EXPECT_GE(failed, 0.0);
}
