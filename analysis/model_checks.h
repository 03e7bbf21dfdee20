// model_checks.h: refusal of model values the analysis cannot work with
#pragma once

#include <cstdint>

#include "analysis/element_store.h"
#include "analysis/model_reader.h"

// Largest last_pass and solver_sweeps taken: far beyond what any model needs (a pass adds
// 1830 bytes at 50 elements; a few hundred sweeps settle any boundary of 50 elements), and
// small enough that a run ends in minutes with a file of a few megabytes.
constexpr int32_t kMaxLastPass = 1000;
constexpr int32_t kMaxSolverSweeps = 100000;

// Each check returns false when it refuses a value, the fault in reader.text.
// Record 1 just read: counts, symmetry codes, elastic and strength constants.
[[nodiscard]] bool check_control_record(ModelReader &reader);
// Record 3 just read, before its elements are generated into the reading's store.
[[nodiscard]] bool check_segment_record(ModelReader &reader);
// The elements from number `first_new` + 1 on, just generated from the last record 3.
[[nodiscard]] bool check_new_elements(ModelReader &reader, int32_t first_new);
// One warning line on standard error when the result file will hold more points than the
// display program shows, naming the last pass it can show.
void warn_beyond_display(const ControlBlock &control);
// Record 4 just read, with a non-zero load_first: the run must lie within 1..N.
[[nodiscard]] bool check_applied_stress(ModelReader &reader);
