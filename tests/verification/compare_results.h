// compare_results.h: a check's quantity taken from a result file and set against its reference
#pragma once

#include <string>

#include "tests/verification/result_sampling.h"
#include "tests/verification/verification_problems.h"

// What roka gave for one check.
struct Outcome {
    double value;  // in the check's shown units
    double error;  // per cent of the check's basis
    bool within;
    // Empty, or why the derived reference does not round to the printed one.
    std::string reference_fault;
};

// The check's quantity at the result point nearest its named point, against its reference.
Outcome compare(const ResultSet &results, const Check &check);
// True when the results hold the check's pass and its named point lies within two element
// lengths of the nearest result point: otherwise the check does not fit its model.
bool fits(const ResultSet &results, const Check &check);
