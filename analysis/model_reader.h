// model_reader.h: one reading of a model file, with every value it fills and its fault
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "analysis/element_store.h"
#include "analysis/model_text.h"

struct ControlBlock;
struct ModelFileValues;
struct ModelItem;

// What a reading of a model file does with what it reads.
struct ModelReading {
    // Where the elements go, and how many the model may have.
    ElementStore elements;
    // The run writes every pass to a result file: warn when those are more points than the
    // display program shows.
    bool for_result_file = false;
    // Empty: the field loads and every applied stress go into the right-hand sides of roka's
    // static block, where its solver takes them. Else the loads are left alone and each
    // applied-stress record, once checked, is handed over here as it stands in the control
    // values.
    std::function<void(const ControlBlock &control)> take_applied_stress;
    // Empty: the elements stay as generated. Else called once a segment's elements first_new ..
    // are generated, before they are checked, with the segment record as the reader took it in
    // the control values (an arc's seg_ratio of 0 read as 1): it may keep the record, and put
    // elements of its own generation in their place.
    std::function<void(const ControlBlock &control, const ElementStore &elements,
                       int32_t first_new)>
        take_segment;
};

// The state of one reading, owned by its caller: the blocks it fills (roka's own, or a
// caller's), the statement reader and its fault, and the record last read. Every reading
// routine takes it, and returns false once the reading has failed; the fault is then in
// text.fault. Readings of separate readers share nothing.
struct ModelReader {
    // The scalar values the model file sets and those derived from them.
    ControlBlock &control;
    // The values private to the reader.
    ModelFileValues &file;
    // Where the elements go and what is done with the records.
    ModelReading reading;
    // The statement reader, its file and its fault.
    ModelText text{};
    // The item table of the record last read and its length, for the checks' messages.
    const ModelItem *record_items = nullptr;
    size_t record_item_count = 0;
};
