// model_records.h: the items of each model file record, in the order they are read
//
// One table per record names every item and says where its value goes; the reader reads the
// items in table order, and the checks and the error report take the item numbers and names
// from the same table, so that a new item is one line of it. Each reading routine returns false
// when the record cannot be read, its fault in reader.text.
#pragma once

#include <cstdint>

#include "analysis/model_reader.h"

// Record 1: the title, the counts and codes, the elastic and strength constants.
[[nodiscard]] bool read_control_record(ModelReader &reader);
// Record 2, in the form that field_stress_mode chooses.
[[nodiscard]] bool read_field_record(ModelReader &reader);
// Record 3 of segment number `segment` (1..).
[[nodiscard]] bool read_segment_record(ModelReader &reader, int32_t segment);
// Record 4 number `record_no` (1..).
[[nodiscard]] bool read_applied_stress_record(ModelReader &reader, int32_t record_no);

// Number (1..) of the item of the record last read whose value goes to `field` of the reader's
// blocks; 0 for the record as a whole (`field` null or none of its items).
int32_t item_number(const ModelReader &reader, const void *field);
