// boundary_loops.h: the closed loops of elements and the side of them the rock lies on
#pragma once

#include <cstdint>

#include "analysis/element_store.h"

// Writes one warning line on standard error for every closed loop of elements 1..count (each
// ending where the next starts) that is traversed with the rock inside it: an opening's
// boundary is traversed with increasing bearings, so such a loop is a disc of rock, or an
// opening given the wrong way round. The run goes on either way.
void warn_reversed_loops(const ElementStore &elements, int32_t count);
