// opening_outline.h: the outlines of a project's opening, from its DXF layer, circle, ellipse or
// points
#pragma once

#include <string>
#include <vector>

#include "common/status.h"
#include "project/outline.h"
#include "project/project.h"

struct OpeningOutlines {
    // Closed outlines, each an opening of its own; or one open line that mirrors close.
    std::vector<Outline> outlines;
    // Distance within which points are taken as one (ends on a mirror line, DXF joins).
    double tolerance = 0.0;
    // "opening 'tunnel'", with ", tunnel.dxf layer ROOF" for a DXF source: for messages.
    std::string label;
};

// Pieces are numbered from 0 along the outlines as given. A DXF layer gives all its closed
// outlines, or exactly one open one; points are closed (the last joined back to the first)
// unless the project's mirrors can close them, their first and last point lying on the mirror
// lines (for the half turn: the last is the first turned about the origin) and the last not
// repeating the first.
Status opening_outlines(const ProjectOpening &opening, ProjectSymmetry symmetry,
                        OpeningOutlines *result);
