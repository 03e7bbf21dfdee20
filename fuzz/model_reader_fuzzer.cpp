// model_reader_fuzzer.cpp: any bytes as a model file for the reader; an accepted model fits
// the arrays and has finite geometry
#include <cstddef>
#include <cstdint>

#include "analysis/read_model.h"
#include "fuzz/roka_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (roka_in_process(data, size, kModelFile, read_model)) check_accepted_model();
    return 0;
}
