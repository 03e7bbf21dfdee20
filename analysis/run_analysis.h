// run_analysis.h: the analysis main program and its pass loop
#pragma once

// Banner, model input, result file, passes 0..last_pass, closing; returns after
// "Processing phase complete". Any failure stops the program with the error report.
void run_analysis();
// Counts the pass and moves every result point one pass_step along its element's normal.
void advance_points();
