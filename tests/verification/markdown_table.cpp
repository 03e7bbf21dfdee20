// markdown_table.cpp: the verification table as a Markdown page
#include "tests/verification/markdown_table.h"

namespace {
const char kIntroduction[] =
    "# Verification against textbook problems\n"
    "\n"
    "Each problem is a model in `examples/verification/`. All are quarter models with mirrors "
    "across both axes, so each of their elements acts together with its three images: 50 "
    "elements in the file are 200 round the openings. The value is taken at the result point "
    "nearest the named point: at the boundary the midpoint of the element nearest it (pass 0), "
    "at r = 2a the point of pass 1. Stresses are positive in compression, σθ is the stress "
    "along the boundary, u_r the displacement into the opening. References marked with a "
    "closed form are derived by the verification program (and match the values printed in "
    "the literature to their last digit); the others are converged values from the "
    "literature.\n"
    "\n"
    "The error is in per cent of the reference (of p where the reference is zero). The "
    "tolerance is what the CTest test `verification` allows: 1 % for every stress, the "
    "accuracy table's 3 % for displacements, and for three rows a stated wider tolerance "
    "(footnotes). `scripts/verify.sh` regenerates this page.\n"
    "\n"
    "| problem | reference from | model | quantity | reference | roka | error % | tolerance % "
    "| elements |\n"
    "|---|---|---|---|---:|---:|---:|---:|---:|\n";
}  // namespace

void write_table(std::FILE *out, const std::vector<Problem> &problems,
                 const std::vector<std::vector<Outcome>> &outcomes,
                 const std::map<std::string, ResultSet> &results) {
    std::fputs(kIntroduction, out);
    std::vector<const char *> reasons;  // footnotes, each once
    for (size_t p = 0; p < problems.size(); ++p) {
        for (size_t c = 0; c < problems[p].checks.size(); ++c) {
            const Check &check = problems[p].checks[c];
            const Outcome &outcome = outcomes[p][c];
            const bool first = c == 0;
            std::fprintf(out, "| %s | %s | `%s` | %s | %.4f | %.4f | %+.2f%s | %.0f",
                         first ? problems[p].name : "", first ? problems[p].source : "",
                         check.model, check.quantity.c_str(), check.reference, outcome.value,
                         outcome.error, check.basis == ErrorBasis::kFieldStress ? " (of p)" : "",
                         check.tolerance);
            if (check.tolerance_reason != nullptr) {
                size_t note = 0;
                while (note < reasons.size() && reasons[note] != check.tolerance_reason) ++note;
                if (note == reasons.size()) reasons.push_back(check.tolerance_reason);
                std::fprintf(out, " [%zu]", note + 1);
            }
            std::fprintf(out, " | %zu |\n", results.at(check.model).elements.size());
        }
    }
    std::fputs("\n", out);
    for (size_t r = 0; r < reasons.size(); ++r) {
        std::fprintf(out, "[%zu] %s.  \n", r + 1, reasons[r]);
    }
    std::fputs("\n## What the method gives, problem by problem\n\n", out);
    for (const Problem &problem : problems) {
        std::fprintf(out, "- **%s**: %s\n", problem.name, problem.note);
    }
}
