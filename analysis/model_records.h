// model_records.h: the items of each model file record, in the order they are read
//
// One table per record names every item and says where its value goes; the reader reads the
// items in table order, and the checks and the error report take the item numbers and names
// from the same table, so that a new item is one line of it.
#pragma once

#include <cstdint>

// Record 1: the title, the counts and codes, the elastic and strength constants.
void read_control_record();
// Record 2, in the form that field_stress_mode chooses.
void read_field_record();
// Record 3 of segment number `segment` (1..).
void read_segment_record(int32_t segment);
// Record 4 number `record_no` (1..).
void read_applied_stress_record(int32_t record_no);

// Number (1..) of the item of the record last read whose value goes to `field`; 0 for the
// record as a whole (`field` null or none of its items).
int32_t item_number(const void *field);
