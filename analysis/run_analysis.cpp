// run_analysis.cpp: the analysis main program and its pass loop
#include "analysis/run_analysis.h"

#include "analysis/control_block.h"
#include "analysis/model_arrays.h"
#include "analysis/pass_routines.h"
#include "analysis/read_model.h"
#include "analysis/result_file.h"
#include "common/console.h"

namespace {
// The banner's lines, 43 characters each; the second carries the version.
const char *const kBanner[] = {
    "-------------------------------------------",
    "ROKA 1.2 - boundary element stress analysis",
    "Fictitious stress method, up to 50 elements",
    "-------------------------------------------",
};
}  // namespace

void advance_points() {
    ++control.pass_no;
    for (int32_t i = 0; i < control.point_count; ++i) {
        model.point_x[i] = model.norm_x[i] * control.pass_step + model.point_x[i];
        model.point_y[i] = model.norm_y[i] * control.pass_step + model.point_y[i];
    }
}

void compute_pass() {
    build_influence();
    // Later passes reuse the loads found at pass 0.
    if (control.pass_no == 0) solve_loads();
    point_stresses();
    point_displacements();
    if (control.check_failure != 0) assess_failure();
    check_pass_results();
}

void run_analysis() {
    for (const char *line : kBanner) console_line(line);
    read_model();
    open_result_file();
    // The reader refuses a negative last_pass, so pass_no reaches it.
    for (;;) {
        console_line_int("Processing pass", control.pass_no);
        compute_pass();
        write_results();
        if (control.pass_no == control.last_pass) break;
        advance_points();
    }
    close_result_file();
    console_line("Processing phase complete");
}
