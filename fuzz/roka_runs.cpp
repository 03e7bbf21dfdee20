// roka_runs.cpp: one model of the analysis program, read or analysed in-process
#include "fuzz/roka_runs.h"

#include <cmath>

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/read_model.h"
#include "fuzz/in_process.h"

bool roka_in_process(const uint8_t *data, size_t size, const char *arguments, void (*body)()) {
    in_process_start();
    clear_scratch_folder();
    write_scratch_file(kModelFile, data, size);
    reset_control_block();
    reset_model_arrays();
    reset_model_file_values();
    set_command_line(arguments);
    const bool ended = run_until_error_stop(body);
    return ended;
}

void check_accepted_model() {
    const int32_t count = control.element_count;
    if (count < 0 || count > kRokaMaxElements) fuzz_failure("element count outside the arrays");
    if (control.point_count != count) fuzz_failure("point count differs from element count");
    for (int32_t i = 0; i < count; ++i) {
        const float values[] = {model.start_x[i], model.start_y[i], model.end_x[i],
                                model.end_y[i],   model.point_x[i], model.point_y[i],
                                model.norm_x[i],  model.norm_y[i],  model.elem_len[i]};
        for (float value : values) {
            if (!std::isfinite(value)) fuzz_failure("accepted element with a non-finite value");
        }
    }
}
