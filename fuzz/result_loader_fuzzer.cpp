// result_loader_fuzzer.cpp: any bytes as a result file for the display program's loader
#include <cstddef>
#include <cstdint>

#include "fuzz/zorplot_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (zorplot_in_process(data, size, load_results)) check_loaded_counts();
    return 0;
}
