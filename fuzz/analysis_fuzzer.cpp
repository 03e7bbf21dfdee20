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
    const bool finished = roka_in_process(data, size, kModelAndResult, run_analysis);
    const std::vector<std::string> left = scratch_files();
    if (!finished) {
        if (left != std::vector<std::string>{kModelFile}) fuzz_failure("a refused run left files");
        return 0;
    }
    if (left != std::vector<std::string>{kModelFile, kResultFile}) {
        fuzz_failure("a finished run left other files than the result");
    }
    check_result_file(scratch_path(kResultFile).c_str(), control.last_pass, control.element_count);
    return 0;
}
