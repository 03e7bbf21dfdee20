// verification_main.cpp: runs roka on every textbook problem of examples/verification, compares
// each quantity with its reference, and prints the comparison (and writes it as a Markdown page)
//
//   verification_table ROKA MODEL_DIR WORK_DIR [PAGE.md]
//
// Exit status 0 when every quantity is within its tolerance and every derived reference rounds
// to the value its source prints, 1 when one is not, 2 when a run or a file fails.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/verification/compare_results.h"
#include "tests/verification/markdown_table.h"
#include "tests/verification/result_sampling.h"
#include "tests/verification/run_model.h"
#include "tests/verification/verification_problems.h"

namespace fs = std::filesystem;

namespace {
// Every model in the folder has checks and every check its model.
bool models_match(const std::set<std::string> &named, const fs::path &dir) {
    std::set<std::string> files;
    for (const auto &entry : fs::directory_iterator(dir)) {
        if (entry.path().extension() == ".dat") files.insert(entry.path().filename().string());
    }
    for (const std::string &file : files) {
        if (!named.count(file)) std::fprintf(stderr, "%s has no checks\n", file.c_str());
    }
    for (const std::string &model : named) {
        if (!files.count(model)) std::fprintf(stderr, "%s is missing\n", model.c_str());
    }
    return files == named;
}

// Runs roka once on every model the checks name.
bool run_models(const std::set<std::string> &models, const char *roka, const fs::path &model_dir,
                const char *work_dir, std::map<std::string, ResultSet> *results) {
    for (const std::string &model : models) {
        std::string result_path, failure;
        if (!run_model(roka, (model_dir / model).string(), work_dir, &result_path, &failure) ||
            !load_results(result_path, &(*results)[model], &failure)) {
            std::fprintf(stderr, "%s\n", failure.c_str());
            return false;
        }
    }
    return true;
}
}  // namespace

int main(int argc, char **argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage: %s ROKA MODEL_DIR WORK_DIR [PAGE.md]\n", argv[0]);
        return 2;
    }
    const std::vector<Problem> problems = verification_problems();
    std::set<std::string> models;
    for (const Problem &problem : problems) {
        for (const Check &check : problem.checks) models.insert(check.model);
    }
    std::map<std::string, ResultSet> results;
    if (!models_match(models, argv[2]) ||
        !run_models(models, argv[1], argv[2], argv[3], &results)) {
        return 2;
    }
    std::vector<std::vector<Outcome>> outcomes;
    bool all_good = true;
    for (const Problem &problem : problems) {
        outcomes.emplace_back();
        for (const Check &check : problem.checks) {
            const ResultSet &result = results[check.model];
            if (!fits(result, check)) {
                std::fprintf(stderr, "%s: %s names a point the model does not reach\n", check.model,
                             check.quantity.c_str());
                return 2;
            }
            const Outcome outcome = compare(result, check);
            const bool good = outcome.within && outcome.reference_fault.empty();
            all_good = all_good && good;
            std::printf(
                "%s, %s: reference %.4f, roka %.4f, error %.2f %% (at most %.1f %%) %s %s\n",
                check.model, check.quantity.c_str(), check.reference, outcome.value, outcome.error,
                check.tolerance, good ? "ok" : "FAILED", outcome.reference_fault.c_str());
            outcomes.back().push_back(outcome);
        }
    }
    if (argc == 5) {
        std::FILE *out = std::fopen(argv[4], "w");
        if (out == nullptr) {
            std::perror(argv[4]);
            return 2;
        }
        write_table(out, problems, outcomes, results);
        if (std::fclose(out) != 0) {
            std::perror(argv[4]);
            return 2;
        }
    }
    return all_good ? 0 : 1;
}
