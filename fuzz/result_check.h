// result_check.h: the oracle of the whole-analysis target: the result file just written
#pragma once

#include <cstdint>

// Aborts unless the file holds exactly the framing of a run of `last_pass` passes over
// `element_count` elements (start byte, header, element record, one point record a pass, end
// byte and nothing after it) with only finite values.
void check_result_file(const char *name, int32_t last_pass, int32_t element_count);
