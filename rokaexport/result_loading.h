// result_loading.h: reading a whole result file into memory
#pragma once

#include <string>

#include "rokaexport/result_set.h"

// Reads the header, the element record and every point record through the shared reader.
// Refuses, with `error` saying what is wrong, a file that is missing, cut short or not in the
// record framing, negative counts, more elements than a model can have, records that hold more
// values or more passes than the header counts, a missing end byte or bytes after it, any
// stored value that is NaN or infinite, and finite values whose derived ones are not.
bool load_results(const std::string &path, ResultSet &results, std::string &error);
