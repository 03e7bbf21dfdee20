// markdown_table.h: the verification table as a Markdown page
#pragma once

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/verification/compare_results.h"
#include "tests/verification/result_sampling.h"
#include "tests/verification/verification_problems.h"

// Writes the page: one row per check, `outcomes[p][c]` being check c of problem p, with the
// elements of its model in `results`, then a line per problem on what the method gives there.
void write_table(std::FILE *out, const std::vector<Problem> &problems,
                 const std::vector<std::vector<Outcome>> &outcomes,
                 const std::map<std::string, ResultSet> &results);
