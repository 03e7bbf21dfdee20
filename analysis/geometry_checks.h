// geometry_checks.h: warnings for a boundary with gaps, segments against their loop, elements
// that meet other than end to start, and a mirror the field does not have
#pragma once

#include <cstdint>

#include "analysis/element_store.h"

// The values of record 1 that decide which boundaries close and which field the images see.
struct GeometrySettings {
    // 1 uniform field, else gravitational (the field grows with depth y).
    int32_t field_stress_mode;
    // 0 or 1: 1 mirrors every element across the x axis.
    int32_t x_axis_symmetry;
    // 0, 1 or -1: 1 mirrors every element across the y axis; -1 (with the x code 1) turns it
    // half a turn about the origin.
    int32_t y_axis_symmetry;
};

// Writes one warning line on standard error for every fault of elements 1..count, each element's
// segment number being in element_segment (segments one after another, as generated):
// - the last element of a segment record ends where no element starts or ends, away from the
//   start of the next record's first element, and no mirror closes the gap;
// - a segment runs against the rest of a closed boundary;
// - two elements cross or overlap other than where their ends meet;
// - the x-axis mirror in a gravitational field.
// The run goes on either way.
void warn_geometry_faults(const ElementStore &elements, int32_t count,
                          const GeometrySettings &settings);
