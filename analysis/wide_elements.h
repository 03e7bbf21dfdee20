// wide_elements.h: the elements of one segment record generated in 64-bit reals
#pragma once

#include <vector>

#include "analysis/element_store.h"

struct ControlBlock;

// Element ends in 64-bit reals, element k at index k.
struct WideElements {
    std::vector<double> start_x, start_y, end_x, end_y;
};

// Appends the elements of the segment record in `control` (seg_v1 .. seg_incl,
// seg_count), as make_line_elements and make_arc_elements divide it, but each point computed once
// in 64-bit reals from the record and shared by the two elements that meet there: the segment's
// first and last points are its record's own ends, so segments that meet in the file meet
// exactly. roka's generation steps each 32-bit end on its own, which leaves gaps and overlaps of
// a rounding between neighbours (21,910 of them on a circle of 100,000 elements).
void append_wide_elements(const ControlBlock &control, WideElements *elements);

// Puts elements first .. of `wide` into `store` (same indices), rounded to its 32-bit reals,
// with their midpoints, normals and lengths, so that the reader's checks see them.
void store_wide_elements(const WideElements &wide, int32_t first, int32_t count,
                         const ElementStore &store);
