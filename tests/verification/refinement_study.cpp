// refinement_study.cpp: the textbook problems of the verification table solved through the map
// path at growing element counts, each quantity against its reference, as Markdown tables
//
//   refinement_study MODEL_DIR [--factors 1,4,16,64] [--dense] [--check]
//
// MODEL_DIR holds NAME-xF.dat as scripts/refinement-models.py writes them. Every model is solved
// as rokamap solves it by default (dense up to 1,024 elements, the multipole solve beyond), or
// dense throughout with --dense; a model the default solves otherwise is solved dense as well and
// the two values set side by side, up to kDenseFactor times the elements. The row of drifts is also
// solved at 4x with 4 to 40 drifts (drifts-N-x4.dat). With --check the program also demands that
// every error but the wall stress (exact to rounding) falls with each refinement, that each row
// with a tolerance meets it at the finest factor run, that the default and the dense solve agree to
// kFastAgreement, that the centre pillar's deviation falls with the number of drifts, and that the
// Kirsch wall displacement is within 0.1 % with 4,000 elements round the circle (kirsch-x20.dat).
// Exit status 0 when all holds, 1 when a check fails, 2 when a model cannot be read or solved.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/console.h"
#include "rocklib/solved_model.h"
#include "tests/verification/refinement_problems.h"

namespace {
// Per cent of the value by which the default solve may differ from the dense one: both end on
// a relative residual of 1e-10, checked with the exact kernels.
constexpr double kFastAgreement = 1.0e-4;
// The largest factor at which a fast solve is repeated dense: the quick sizes CTest runs.
constexpr int kDenseFactor = 16;
// The drift counts of the row's second table, at kRowFactor times the elements.
constexpr int kRowDrifts[] = {4, 10, 20, 40};
constexpr int kRowFactor = 4;

struct Row {
    int32_t elements;
    SolverMethod method;  // the solve that ran
    Sample sample;
    double error;              // per cent of the reference
    double dense_value = NAN;  // the same model solved dense, when the default solve was not
};

bool solve(const std::string &path, const SolverSettings &settings, SolvedModel *model) {
    // The reader's own report of a missing file goes where its lines go, out of sight.
    std::FILE *probe = std::fopen(path.c_str(), "r");
    if (probe == nullptr) {
        std::perror(path.c_str());
        return false;
    }
    std::fclose(probe);
    *model = SolvedModel{};
    const Status status = load_map_model(path, settings, model);
    if (!status.ok()) std::fprintf(stderr, "%s: %s\n", path.c_str(), status.message().c_str());
    return status.ok();
}

Row measure(Sample (*sample)(const SolvedModel &), const SolvedModel &model) {
    const Sample s = sample(model);
    return {model.element_count(), model.solver.method, s,
            100.0 * (s.value - s.reference) / std::fabs(s.reference)};
}

std::string model_path(const std::string &dir, const std::string &name, int factor) {
    return dir + "/" + name + "-x" + std::to_string(factor) + ".dat";
}

// Every problem at every factor, by `settings`; up to kDenseFactor, a model the default solve
// takes beyond the dense one is solved dense as well.
bool run_problems(const std::string &dir, const std::vector<int> &factors,
                  const SolverSettings &settings, std::vector<std::vector<Row>> *rows) {
    SolverSettings dense = settings;
    dense.method = SolverMethod::kDense;
    rows->assign(kProblemCount, {});
    for (int factor : factors) {
        std::string solved_path;
        SolvedModel model, dense_model;
        bool compared = false;
        for (size_t p = 0; p < kProblemCount; ++p) {
            const std::string path = model_path(dir, kProblems[p].model, factor);
            if (path != solved_path) {
                if (!solve(path, settings, &model)) return false;
                compared = factor <= kDenseFactor && model.solver.method != SolverMethod::kDense;
                if (compared && !solve(path, dense, &dense_model)) return false;
                solved_path = path;
            }
            Row row = measure(kProblems[p].sample, model);
            if (compared) {
                row.dense_value = kProblems[p].sample(dense_model).value;
            }
            (*rows)[p].push_back(row);
        }
    }
    return true;
}

double observed_order(const Row &prev, const Row &r) {
    return std::log(std::fabs(prev.error) / std::fabs(r.error)) /
           std::log(static_cast<double>(r.elements) / prev.elements);
}

// The main table; with `check`, false when an error does not fall or a tolerance is missed.
bool print_refinement(const std::vector<std::vector<Row>> &rows, bool check) {
    std::printf(
        "| problem | elements | solver | value | reference | error %% | order | "
        "tolerance %% |\n");
    std::printf("|---|---:|---|---:|---:|---:|---:|---:|\n");
    bool good = true;
    for (size_t p = 0; p < kProblemCount; ++p) {
        const Problem &problem = kProblems[p];
        for (size_t k = 0; k < rows[p].size(); ++k) {
            const Row &r = rows[p][k];
            char order[32] = "", tolerance[32] = "";
            if (k > 0) {
                const Row &prev = rows[p][k - 1];
                std::snprintf(order, sizeof order, "%.2f", observed_order(prev, r));
                if (check && problem.must_fall && !(std::fabs(r.error) < std::fabs(prev.error))) {
                    std::fprintf(stderr, "%s: the error does not fall from %d to %d elements\n",
                                 problem.quantity, prev.elements, r.elements);
                    good = false;
                }
            }
            if (k + 1 == rows[p].size() && problem.finest_limit > 0.0) {
                std::snprintf(tolerance, sizeof tolerance, "%.1f", problem.finest_limit);
            }
            std::printf("| %s | %d | %s | %.6f | %.6f | %+.4f | %s | %s |\n",
                        k == 0 ? problem.quantity : "", r.elements, solver_method_name(r.method),
                        r.sample.value, r.sample.reference, r.error, order, tolerance);
        }
        const Row &finest = rows[p].back();
        if (check && problem.finest_limit > 0.0 &&
            !(std::fabs(finest.error) <= problem.finest_limit)) {
            std::fprintf(stderr, "%s: %.4f %% off with %d elements, beyond %.1f %%\n",
                         problem.quantity, finest.error, finest.elements, problem.finest_limit);
            good = false;
        }
    }
    std::printf("\n");
    for (size_t p = 0; p < kProblemCount; ++p) {
        std::printf("- %s: %s\n", kProblems[p].quantity, kProblems[p].source);
    }
    return good;
}

// The rows the default solve took beyond the dense one, beside the dense solve's value.
bool print_dense_comparison(const std::vector<std::vector<Row>> &rows, bool check) {
    std::printf("\n| problem | elements | solver | value | dense value | difference %% |\n");
    std::printf("|---|---:|---|---:|---:|---:|\n");
    bool good = true;
    for (size_t p = 0; p < kProblemCount; ++p) {
        for (const Row &r : rows[p]) {
            if (std::isnan(r.dense_value)) continue;
            const double difference =
                100.0 * (r.sample.value - r.dense_value) / std::fabs(r.dense_value);
            std::printf("| %s | %d | %s | %.9f | %.9f | %+.2e |\n", kProblems[p].quantity,
                        r.elements, solver_method_name(r.method), r.sample.value, r.dense_value,
                        difference);
            if (check && !(std::fabs(difference) <= kFastAgreement)) {
                std::fprintf(stderr, "%s with %d elements: %s and dense differ by %.2e %%\n",
                             kProblems[p].quantity, r.elements, solver_method_name(r.method),
                             difference);
                good = false;
            }
        }
    }
    return good;
}

// The centre pillar against the number of drifts in the row; with `check`, false when the
// deviation does not fall as the row grows. Sets *solved false when a model fails.
bool print_row_lengths(const std::string &dir, const SolverSettings &settings, bool check,
                       bool *solved) {
    std::printf(
        "\n| drifts | elements | solver | centre pillar mean σyy (MPa) | tributary area "
        "(MPa) | deviation %% |\n");
    std::printf("|---:|---:|---|---:|---:|---:|\n");
    bool good = true;
    double previous = INFINITY;
    for (int drifts : kRowDrifts) {
        SolvedModel model;
        const std::string name = "drifts-" + std::to_string(drifts);
        if (!solve(model_path(dir, name, kRowFactor), settings, &model)) {
            *solved = false;
            return false;
        }
        const Row r = measure(centre_pillar_average, model);
        std::printf("| %d | %d | %s | %.6f | %.6f | %+.4f |\n", drifts, r.elements,
                    solver_method_name(r.method), r.sample.value, r.sample.reference, r.error);
        if (check && !(std::fabs(r.error) < previous)) {
            std::fprintf(stderr, "%s: the centre pillar's deviation does not fall\n", name.c_str());
            good = false;
        }
        previous = std::fabs(r.error);
    }
    return good;
}

// The Kirsch wall displacement with 1,000 elements in the quarter with both mirrors: 4,000
// round the circle.
bool check_kirsch_displacement(const std::string &dir, const SolverSettings &settings,
                               bool *solved) {
    SolvedModel model;
    if (!solve(dir + "/kirsch-x20.dat", settings, &model)) {
        *solved = false;
        return false;
    }
    const Problem &problem = kProblems[1];
    const int32_t round =
        model.element_count() * static_cast<int32_t>(model.elements.images.size());
    const Row r = measure(problem.sample, model);
    const bool within = round == 4000 && std::fabs(r.error) <= 0.1;
    std::fprintf(stderr, "%s with %d elements round the circle: %.6f against %.6f, %+.4f %% %s\n",
                 problem.quantity, round, r.sample.value, r.sample.reference, r.error,
                 within ? "(within 0.1 %)" : "FAILED (at most 0.1 % with 4,000)");
    return within;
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
    SolverSettings settings;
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
            // Separates the fast solve's share of the error from the discretisation's.
            settings.method = SolverMethod::kDense;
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

    std::vector<std::vector<Row>> rows;
    if (!run_problems(dir, factors, settings, &rows)) return 2;
    bool good = print_refinement(rows, check);
    good = print_dense_comparison(rows, check) && good;
    bool solved = true;
    good = print_row_lengths(dir, settings, check, &solved) && good;
    if (check) good = check_kirsch_displacement(dir, settings, &solved) && good;
    if (!solved) return 2;
    return good ? 0 : 1;
}
