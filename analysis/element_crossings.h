// element_crossings.h: elements that cross or overlap other than where their ends meet
#pragma once

#include <cstdint>

#include "analysis/element_store.h"

// Writes one warning line on standard error for every two of elements 1..count that meet other
// than at an end of each: crossing, one ending on the other, overlapping along a line, or the
// same element twice. Ends closer than a thousandth of the shorter element's length meet.
void warn_element_crossings(const ElementStore &elements, int32_t count);
