// roka_runs.h: one model of the analysis program, read or analysed in-process
#pragma once

#include <cstddef>
#include <cstdint>

// Name of the model file and of the result file in the scratch folder.
constexpr const char *kModelFile = "m.dat";
constexpr const char *kResultFile = "r.res";
// The command line that names both.
constexpr const char *kModelAndResult = "m.dat r.res";

// Fresh program blocks, the model written as `kModelFile`, the command line `arguments`,
// then `body` (read_model or run_analysis) up to its end or its error stop; the model file
// is closed either way. True when the body ended normally.
bool roka_in_process(const uint8_t *data, size_t size, const char *arguments, void (*body)());
// Aborts unless the model the reader accepted fits the arrays and has finite geometry.
void check_accepted_model();
