// model_conversion.h: a card model written out as the equivalent project file
#pragma once

#include "rokamap/map_options.h"

// Reads the card model of `options` (a bad one is one line on standard error), writes the
// equivalent project as PREFIX.toml and names it on standard output. Returns the exit status.
int convert_model(const MapOptions &options);
