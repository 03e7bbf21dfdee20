// map_run.h: one run of rokamap, from the parsed command line to the files written
#pragma once

#include "rokamap/map_options.h"

// Reads the model, evaluates the grid and writes every chosen output, naming each on standard
// output. Returns the exit status; a model the reader refuses ends the program with its report.
int run_map(const MapOptions &options);
