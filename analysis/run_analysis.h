// run_analysis.h: the analysis main program and its pass loop
#pragma once

// Banner, model input, result file, passes 0..last_pass, closing; returns after
// "Processing phase complete". Any failure stops the program with the error report.
void run_analysis();
// The engine routines of the current pass, in their fixed order, up to the check that every
// result is finite; the loads are solved at pass 0 only.
void compute_pass();
// Counts the pass and moves every result point one pass_step along its element's normal.
void advance_points();
