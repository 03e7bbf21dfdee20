// analysis_fuzzer.cpp: any bytes as a model for the whole analysis; every accepted model
// ends with a well-framed result file of finite values, and a refused one leaves no file
// behind but the model
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/control_block.h"
#include "analysis/run_analysis.h"
#include "fuzz/in_process.h"
#include "fuzz/result_check.h"
#include "fuzz/roka_runs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (roka_in_process(data, size, kModelAndResult, run_analysis)) {
        check_result_file(scratch_path(kResultFile).c_str(), control.last_pass,
                          control.element_count);
    }
    return 0;
}
