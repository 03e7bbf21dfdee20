// refinement_study.cpp: the textbook problems of the verification table solved through the map
// path at growing element counts, each quantity against its reference, as a Markdown table
//
//   refinement_study MODEL_DIR [--factors 1,4,16,64] [--dense] [--check]
//
// MODEL_DIR holds NAME-xF.dat as scripts/refinement-models.py writes them. With --check the
// program also demands that every error but the wall stress (exact to rounding) falls with each
// refinement, that the stadium's roof and the square's mid-side are within 1 % at the finest
// factor run, and that the Kirsch wall displacement is within 0.1 % with 4,000 elements round
// the circle (kirsch-x20.dat). Exit status 0 when all holds, 1 when a check fails, 2 when a
// model cannot be read or solved.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/console.h"
#include "engine/field_points.h"
#include "rocklib/solved_model.h"
#include "tests/support/closed_forms.h"

namespace {
// The Kirsch model's G = 2.8 GPa and K = 3.9 GPa, given to the reader as E and nu.
constexpr double kYoungs = 6777.931;
constexpr double kPoisson = 0.2103448;
constexpr double kShear = kYoungs / (2.0 * (1.0 + kPoisson));
constexpr double kKirschSh = 15.0, kKirschSv = 30.0;
// Field stress p of the problems stated as concentrations.
constexpr double kP = 10.0;

// One value taken from a solved model, and the reference it is measured against (which may
// depend on where the value was taken, for a closed form).
struct Sample {
    double value, reference;
};

struct Problem {
    const char *model;     // NAME of NAME-xF.dat
    const char *quantity;  // as the table shows it
    const char *source;    // where the reference comes from
    Sample (*sample)(const SolvedModel &model);
    double finest_limit;  // per cent the finest run must meet under --check; 0: none
    // False for a value exact to rounding at every size, whose error cannot fall.
    bool must_fall;
};

// The element whose midpoint lies nearest (x, y).
int32_t nearest_element(const BoundaryModel &e, double x, double y) {
    int32_t best = 0;
    double best_d = INFINITY;
    for (int32_t j = 0; j < e.element_count(); ++j) {
        const double d = std::hypot(0.5 * (e.start_x[j] + e.end_x[j]) - x,
                                    0.5 * (e.start_y[j] + e.end_y[j]) - y);
        if (d < best_d) best = j, best_d = d;
    }
    return best;
}

// Stress along element j's boundary at its midpoint (compression positive).
double boundary_tangential(const SolvedModel &model, int32_t j) {
    const BoundaryModel &e = model.elements;
    const double tx = (e.end_x[j] - e.start_x[j]) / e.length[j];
    const double ty = (e.end_y[j] - e.start_y[j]) / e.length[j];
    const BoundaryPointValues &v = model.boundary_points[j];
    return v.sxx * tx * tx + 2.0 * v.txy * tx * ty + v.syy * ty * ty;
}

// Polar angle of element j's midpoint about the origin.
double midpoint_angle(const BoundaryModel &e, int32_t j) {
    return std::atan2(0.5 * (e.start_y[j] + e.end_y[j]), 0.5 * (e.start_x[j] + e.end_x[j]));
}

// A constant element meets its boundary condition exactly at its midpoint, so the wall stress
// there is exact but for rounding at every size: the row shows that floor rather than a rate.
// The Kirsch wall values are compared with the closed form at the midpoint's own polar angle:
// at the fixed point (1, 0) the nearest midpoint's offset would put the closed form's own
// change over half an element into the error.
Sample kirsch_wall_stress(const SolvedModel &model) {
    const int32_t j = nearest_element(model.elements, 1.0, 0.0);
    return {boundary_tangential(model, j),
            kirsch_boundary_stress(kKirschSh, kKirschSv, 0.0, midpoint_angle(model.elements, j))};
}

// Inward radial displacement at the sidewall, in mm of the model's metres.
Sample kirsch_wall_displacement(const SolvedModel &model) {
    const int32_t j = nearest_element(model.elements, 1.0, 0.0);
    const double t = midpoint_angle(model.elements, j), c = std::cos(t), s = std::sin(t);
    const BoundaryPointValues &v = model.boundary_points[j];
    double ux, uy;
    kirsch_displacement(kKirschSh, kKirschSv, 0.0, 1.0, kShear, kPoisson, c, s, &ux, &uy);
    return {-(v.disp_x * c + v.disp_y * s) * 1000.0, -(ux * c + uy * s) * 1000.0};
}

// Hoop stress at r = 2a on the x axis, a fixed point in the rock: no sampling offset at all.
Sample kirsch_hoop_at_2a(const SolvedModel &model) {
    const double x = 2.0, y = 0.0;
    double fxx, fyy, fxy;
    model.elements.field.at(y, &fxx, &fyy, &fxy);
    FieldPointValues<double> v{};
    evaluate_field_points(model.solved(), 1, &x, &y, &fxx, &fyy, &v, 1);
    double xx, yy, xy;
    kirsch_stress(kKirschSh, kKirschSv, 0.0, 1.0, x, y, &xx, &yy, &xy);
    return {v.syy, yy};
}

// The roof centre and the mid-side are element ends; the nearest midpoint closes in on them
// with refinement, and the stress there is symmetric about them, so the offset costs only its
// square.
Sample stadium_roof_centre(const SolvedModel &model) {
    return {boundary_tangential(model, nearest_element(model.elements, 0.0, 1.0)) / kP, -0.215};
}

Sample square_mid_side(const SolvedModel &model) {
    return {boundary_tangential(model, nearest_element(model.elements, 0.0, 1.0)) / kP, 0.965};
}

const Problem kProblems[] = {
    {"kirsch", "Kirsch circle: σθ at the sidewall (MPa)",
     "Kirsch's closed form at the element midpoint's polar angle", kirsch_wall_stress, 0.0, false},
    {"kirsch", "Kirsch circle: u_r at the sidewall (mm)",
     "Kirsch's closed form (plane strain) at the element midpoint's polar angle",
     kirsch_wall_displacement, 0.0, true},
    {"kirsch", "Kirsch circle: σθ at r = 2a, sidewall (MPa)", "Kirsch's closed form at (2a, 0)",
     kirsch_hoop_at_2a, 0.0, true},
    {"stadium", "Stadium W/H = 3: σθ/p at the roof centre",
     "converged value of the verification table (docs/verification.md)", stadium_roof_centre, 1.0,
     true},
    {"square", "Square, corner radius 0.4h: σθ/p at mid-side",
     "converged value of the verification table (docs/verification.md)", square_mid_side, 1.0,
     true},
};

struct Row {
    int32_t elements;
    Sample sample;
    double error;  // per cent of the reference
};

SolverSettings g_settings;

bool solve(const std::string &path, SolvedModel *model) {
    // The reader's own report of a missing file goes where its lines go, out of sight.
    std::FILE *probe = std::fopen(path.c_str(), "r");
    if (probe == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::fclose(probe);
    const Status status = load_map_model(path, g_settings, model);
    if (!status.ok()) std::fprintf(stderr, "%s: %s\n", path.c_str(), status.message().c_str());
    return status.ok();
}

Row measure(const Problem &problem, const SolvedModel &model) {
    const Sample s = problem.sample(model);
    return {model.element_count(), s, 100.0 * (s.value - s.reference) / std::fabs(s.reference)};
}

bool parse_factors(const char *text, std::vector<int> *factors) {
    factors->clear();
    for (const char *p = text; *p != '\0';) {
        char *end;
        const long f = std::strtol(p, &end, 10);
        if (end == p || f < 1 || f > 2000 || (*end != ',' && *end != '\0')) return false;
        if (!factors->empty() && f <= factors->back()) return false;
        factors->push_back(static_cast<int>(f));
        p = *end == ',' ? end + 1 : end;
    }
    return !factors->empty();
}
}  // namespace

int main(int argc, char **argv) {
    std::vector<int> factors = {1, 4, 16, 64};
    std::string dir;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            check = true;
        } else if (arg == "--factors" && i + 1 < argc) {
            if (!parse_factors(argv[++i], &factors)) {
                std::fprintf(stderr, "--factors: ascending whole numbers, e.g. 1,4,16\n");
                return 2;
            }
        } else if (arg == "--dense") {
            // Separates the iterative solve's share of the error from the discretisation's.
            g_settings.method = SolverMethod::kDense;
        } else if (dir.empty() && arg[0] != '-') {
            dir = arg;
        } else {
            dir.clear();
            break;
        }
    }
    if (dir.empty()) {
        std::fprintf(stderr, "usage: %s MODEL_DIR [--factors 1,4,16,64] [--dense] [--check]\n",
                     argv[0]);
        return 2;
    }
    // The reader's lines would crowd the table.
    console_set_output(std::fopen("/dev/null", "w"));

    const size_t problem_count = sizeof kProblems / sizeof kProblems[0];
    std::vector<std::vector<Row>> rows(problem_count);
    for (int factor : factors) {
        std::string solved_name;
        SolvedModel model;
        for (size_t p = 0; p < problem_count; ++p) {
            const std::string name =
                std::string(kProblems[p].model) + "-x" + std::to_string(factor) + ".dat";
            if (name != solved_name) {
                model = SolvedModel{};
                if (!solve(dir + "/" + name, &model)) return 2;
                solved_name = name;
            }
            rows[p].push_back(measure(kProblems[p], model));
        }
    }

    std::printf("| problem | elements | value | reference | error %% | order |\n");
    std::printf("|---|---:|---:|---:|---:|---:|\n");
    bool good = true;
    for (size_t p = 0; p < problem_count; ++p) {
        for (size_t k = 0; k < rows[p].size(); ++k) {
            const Row &r = rows[p][k];
            std::string order = "";
            if (k > 0) {
                const Row &prev = rows[p][k - 1];
                const double o = std::log(std::fabs(prev.error) / std::fabs(r.error)) /
                                 std::log(static_cast<double>(r.elements) / prev.elements);
                char text[32];
                std::snprintf(text, sizeof text, "%.2f", o);
                order = text;
                if (check && kProblems[p].must_fall &&
                    !(std::fabs(r.error) < std::fabs(prev.error))) {
                    std::fprintf(stderr, "%s: the error does not fall from %d to %d elements\n",
                                 kProblems[p].quantity, prev.elements, r.elements);
                    good = false;
                }
            }
            std::printf("| %s | %d | %.6f | %.6f | %+.4f | %s |\n",
                        k == 0 ? kProblems[p].quantity : "", r.elements, r.sample.value,
                        r.sample.reference, r.error, order.c_str());
        }
        const Row &finest = rows[p].back();
        if (check && kProblems[p].finest_limit > 0.0 &&
            !(std::fabs(finest.error) <= kProblems[p].finest_limit)) {
            std::fprintf(stderr, "%s: %.4f %% off with %d elements, beyond %.1f %%\n",
                         kProblems[p].quantity, finest.error, finest.elements,
                         kProblems[p].finest_limit);
            good = false;
        }
    }
    std::printf("\n");
    for (const Problem &problem : kProblems) {
        std::printf("- %s: %s\n", problem.quantity, problem.source);
    }

    if (check) {
        // 1,000 elements in the quarter with both mirrors: 4,000 round the circle.
        SolvedModel model;
        if (!solve(dir + "/kirsch-x20.dat", &model)) return 2;
        const int32_t round =
            model.element_count() * static_cast<int32_t>(model.elements.images.size());
        const Row r = measure(kProblems[1], model);
        const bool within = round == 4000 && std::fabs(r.error) <= 0.1;
        std::fprintf(stderr,
                     "%s with %d elements round the circle: %.6f against %.6f, %+.4f %% %s\n",
                     kProblems[1].quantity, round, r.sample.value, r.sample.reference, r.error,
                     within ? "(within 0.1 %)" : "FAILED (at most 0.1 % with 4,000)");
        good = good && within;
    }
    return good ? 0 : 1;
}
