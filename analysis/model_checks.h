// model_checks.h: refusal of model values the analysis cannot work with
#pragma once

#include <cstdint>

// Record 1 just read: counts, symmetry codes, elastic and strength constants.
void check_control_record();
// Record 3 just read, before its elements are generated.
void check_segment_record();
// The elements from number `first_new` + 1 on, just generated from the last record 3.
void check_new_elements(int32_t first_new);
// Record 4 just read, with a non-zero load_first: the run must lie within 1..N.
void check_applied_stress();
