// zorplot_runs.h: one result file for the display program, loaded or shown in-process
#pragma once

#include <cstddef>
#include <cstdint>

// Fresh display blocks and the memory screen, `data` written as the result file and named on
// the command line, then `body` up to its end or its error stop. True when the body ended
// normally.
bool zorplot_in_process(const uint8_t *data, size_t size, void (*body)());
// The loader alone, into the display program's blocks.
void load_results();
// Aborts unless the loaded counts fit the arrays and agree with each other.
void check_loaded_counts();
