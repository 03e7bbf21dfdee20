// boundary_elements.h: division of the boundary segments into straight elements
#pragma once

#include "analysis/element_store.h"

struct ControlBlock;

// Appends seg_count elements of the straight segment from (seg_v1, seg_v2) to (seg_v3, seg_v4)
// of `control`, counting them in its element_count and seg_done. The reader has made sure that
// seg_count >= 1, the ends differ and the elements fit.
void make_line_elements(ControlBlock &control, const ElementStore &elements);
// Appends seg_count elements of the elliptical arc centred on (seg_v1, seg_v2) from bearing
// seg_v3 to seg_v4, in equal steps of eccentric angle. The reader has made sure that
// seg_count >= 1, the bearings differ and the elements fit.
void make_arc_elements(ControlBlock &control, const ElementStore &elements);

// The same with roka's control block, into its static blocks.
void make_line_elements();
void make_arc_elements();
