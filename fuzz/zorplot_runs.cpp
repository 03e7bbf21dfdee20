// zorplot_runs.cpp: one result file for the display program, loaded or shown in-process
#include "fuzz/zorplot_runs.h"

#include "display/result_data.h"
#include "display/uread.h"
#include "fuzz/in_process.h"
#include "graphics/lumex.h"
#include "graphics/platform/platform.h"

namespace {
constexpr const char *kResultFile = "r.res";
}  // namespace

bool zorplot_in_process(const uint8_t *data, size_t size, void (*body)()) {
    in_process_start();
    // Screenshots of the run before would change the numbering of this one's.
    clear_scratch_folder();
    write_scratch_file(kResultFile, data, size);
    results = ResultData{};
    display_state = DisplayState{};
    device = DeviceState{};
    platform_use_memory_screen();
    set_command_line(kResultFile);
    return run_until_error_stop(body);
}

void load_results() {
    UREAD(results.elem_len, results.norm_y, results.norm_x, results.point_x, results.point_y,
          results.disp_x, results.disp_y, results.stress_1, results.stress_3, results.stress_dir,
          results.strength_ratio, results.fail_angle, results.last_pass, results.element_count,
          results.nrec, results.npt);
}

void check_loaded_counts() {
    if (results.element_count < 0 || results.element_count > kMaxElements) {
        fuzz_failure("loaded element count outside the arrays");
    }
    if (results.nrec != results.last_pass + 1 || results.npt < 0 || results.npt > kMaxPoints ||
        results.npt != results.nrec * results.element_count) {
        fuzz_failure("loaded point counts disagree or overrun the arrays");
    }
}
