// project_verification.cpp: Kirsch's circle entered as a project with a DXF circle, its map and
// query lines against the closed form, as a Markdown table
//
//   project_verification DRAWING_DIR [--check]
//
// DRAWING_DIR holds circle.dxf as tests/project/make_drawings.py writes it (a CIRCLE of radius 1
// about the origin on layer OPENING); the project kirsch.toml is written beside it: the field
// sigma_xx = 5, sigma_yy = 10, element_length 0.02, and query lines from (1.05, 0) to (4, 0) and
// from r = 1.05 to r = 4 at 45 degrees. Every quantity must be within 0.5 % of the largest exact
// stress of its case: the map's rock points beyond r = 1.1 and each line's points. Exit status 0
// when all hold (with --check; always without), 1 when one fails, 2 when the project cannot be
// written, read or solved.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/query_line.h"
#include "rocklib/solved_model.h"
#include "tests/support/closed_forms.h"
#include "tests/support/files.h"

namespace {
constexpr double kSxx = 5.0, kSyy = 10.0;
constexpr double kTolerance = 0.5;  // per cent of the largest exact stress of the case
constexpr double kMapInner = 1.1;   // the map's points are compared from this radius out

const char *const kProject =
    "title = \"Kirsch circle from a drawing\"\n"
    "[rock]\nyoung_modulus = 6777.931\npoisson_ratio = 0.2103448\n"
    "[field]\ntype = \"uniform\"\nsigma_xx = 5.0\nsigma_yy = 10.0\n"
    "[mesh]\nelement_length = 0.02\n"
    "[[opening]]\nname = \"circle\"\ndxf = \"circle.dxf\"\nlayer = \"OPENING\"\n"
    "[[query_line]]\nname = \"axis\"\nfrom = [1.05, 0.0]\nto = [4.0, 0.0]\npoints = 60\n"
    "[[query_line]]\nname = \"diagonal\"\n"
    "from = [0.7424621202458749, 0.7424621202458749]\n"
    "to = [2.8284271247461903, 2.8284271247461903]\npoints = 60\n";

// The largest error of one quantity over a case's points, where it was, and the case's largest
// exact stress of any component.
struct Worst {
    double error = -1.0, value = 0.0, reference = 0.0;
    void add(double computed, double exact) {
        if (std::fabs(computed - exact) > error) {
            error = std::fabs(computed - exact);
            value = computed;
            reference = exact;
        }
    }
};

constexpr int kQuantities = 5;
const char *const kQuantityNames[kQuantities] = {"σxx", "σyy", "τxy", "σ1", "σ3"};

struct Case {
    std::string name;
    Worst worst[kQuantities];
    double largest = 0.0;  // largest exact stress magnitude over the case
    int32_t points = 0;
};

void add_point(Case *c, double x, double y, const MapPointValues &v) {
    double xx, yy, xy;
    kirsch_stress(kSxx, kSyy, 0.0, 1.0, x, y, &xx, &yy, &xy);
    const double mean = 0.5 * (xx + yy), radius = std::hypot(0.5 * (xx - yy), xy);
    const double computed[kQuantities] = {v.sxx, v.syy, v.txy, v.stress_1, v.stress_3};
    const double exact[kQuantities] = {xx, yy, xy, mean + radius, mean - radius};
    for (int q = 0; q < kQuantities; ++q) {
        c->worst[q].add(computed[q], exact[q]);
        c->largest = std::fmax(c->largest, std::fabs(exact[q]));
    }
    ++c->points;
}

// The map's default grid, as rokamap evaluates it, at its rock points beyond r = 1.1.
Case map_case(const SolvedModel &model) {
    Case c;
    const MapWindow window = default_window(model.segments);
    int32_t columns, rows;
    square_cell_grid(window, 200, columns, rows);
    const MapGrid grid = make_grid(window, columns, rows, model.segments);
    MapField field;
    const Status evaluated = evaluate_map(model, grid, 0, &field);
    if (!evaluated.ok()) {
        std::fprintf(stderr, "%s\n", evaluated.message().c_str());
        return c;  // no points: the case fails
    }
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (!field.valid[k] || std::hypot(grid.x[k], grid.y[k]) < kMapInner) continue;
        add_point(&c, grid.x[k], grid.y[k], field.values[k]);
    }
    char name[80];
    std::snprintf(name, sizeof name, "map %d x %d, r ≥ %.1fa (%d points)", columns, rows, kMapInner,
                  c.points);
    c.name = name;
    return c;
}

bool line_case(const SolvedModel &model, const ProjectQueryLine &line, Case *c) {
    QueryLineValues values;
    const Status status = evaluate_query_line(model, line, 0, &values);
    if (!status.ok()) {
        std::fprintf(stderr, "query line %s: %s\n", line.name.c_str(), status.message().c_str());
        return false;
    }
    for (size_t k = 0; k < values.distance.size(); ++k) {
        if (!values.field.valid[k]) continue;
        add_point(c, values.points.x[k], values.points.y[k], values.field.values[k]);
    }
    char name[120];
    std::snprintf(name, sizeof name, "line %s (%.2f, %.2f) to (%.2f, %.2f) (%d points)",
                  line.name.c_str(), line.from[0], line.from[1], line.to[0], line.to[1], c->points);
    c->name = name;
    return c->points == line.points;
}
}  // namespace

int main(int argc, char **argv) {
    const bool check = argc == 3 && std::string(argv[2]) == "--check";
    if (argc < 2 || (argc == 3 && !check) || argc > 3) {
        std::fprintf(stderr, "usage: %s DRAWING_DIR [--check]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    if (!file_exists(dir + "/circle.dxf")) {
        std::fprintf(stderr, "%s/circle.dxf: no such drawing\n", dir.c_str());
        return 2;
    }
    const std::string project = write_text_file(dir + "/kirsch.toml", kProject);
    SolvedModel model;
    const Status status = load_map_model(project, SolverSettings(), &model);
    if (!status.ok()) {
        std::fprintf(stderr, "%s: %s\n", project.c_str(), status.message().c_str());
        return 2;
    }
    std::vector<Case> cases = {map_case(model)};
    for (const ProjectQueryLine &line : model.query_lines) {
        cases.emplace_back();
        if (!line_case(model, line, &cases.back())) {
            std::fprintf(stderr, "query line %s: %d of its %d points in the rock\n",
                         line.name.c_str(), cases.back().points, line.points);
            return 2;
        }
    }

    std::printf("| case | quantity | value | reference | error %% | tolerance %% |\n");
    std::printf("|---|---|---:|---:|---:|---:|\n");
    bool good = true;
    for (const Case &c : cases) {
        for (int q = 0; q < kQuantities; ++q) {
            const Worst &w = c.worst[q];
            const double error = 100.0 * w.error / c.largest;
            std::printf("| %s | %s | %.6f | %.6f | %.4f | %.1f |\n", q == 0 ? c.name.c_str() : "",
                        kQuantityNames[q], w.value, w.reference, error, kTolerance);
            if (!(error <= kTolerance)) {
                std::fprintf(stderr, "%s: %s %.4f %% off, beyond %.1f %%\n", c.name.c_str(),
                             kQuantityNames[q], error, kTolerance);
                good = false;
            }
        }
    }
    std::printf("\n%d elements (element_length 0.02 on a circle of radius 1).\n",
                model.element_count());
    return check && !good ? 1 : 0;
}
