// mirror_closure.h: open outlines that the project's mirror images close
//
// An open line closes with its images when its ends lie on the mirror lines: y = 0 for the
// mirror across the x axis, x = 0 for the mirror across the y axis, either for both; for the
// half turn its end must be its start turned about the origin.
#pragma once

#include <string>

#include "common/status.h"
#include "project/outline.h"
#include "project/project.h"

// Whether the ends of `outline` lie on the mirror lines within `tolerance`.
bool mirrors_close(const Outline &outline, ProjectSymmetry symmetry, double tolerance);

// Checks the ends of the open `outline` within `tolerance` and puts them exactly on the mirror
// lines (or the end exactly at minus the start), so that the images join bit for bit; the error
// names `label` and the ends.
Status close_by_mirrors(Outline *outline, ProjectSymmetry symmetry, double tolerance,
                        const std::string &label);

// The direction in which the loop of the open outline and its images runs on past the outline's
// end (at_end) or came in before its start, as unit vectors; for the corner test.
void mirror_continuation(const Outline &outline, ProjectSymmetry symmetry, bool at_end, double *dx,
                         double *dy);
