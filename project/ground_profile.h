// ground_profile.h: the ground's profile as an outline with the rock on its left, checked
// against the level
//
// A profile runs from left to right between two points of the level, every point at or below
// it; it is meshed running from right to left, so that the rock below lies on its left as it
// lies on the left of an opening's outline.
#pragma once

#include <string>

#include "common/status.h"
#include "project/outline.h"
#include "project/project.h"

struct GroundProfile {
    // Its pieces from the right end to the left end; none for a flat ground.
    Outline outline;
    // Distance within which points are taken as one (the ends on the level, DXF joins).
    double tolerance = 0.0;
    // "the ground's profile (ground.profile)" or "... (DXF layer L)": for messages.
    std::string label;
};

// The profile of `ground` read from the project file at `file`, its ends put exactly on the
// level. Refused, naming the point (the file's line, or the drawing's entity): an end off the
// level, a point or an arc above it, a piece along it, a way back to the left, a repeated
// point; a layer that holds other than one open polyline.
Status ground_profile(const ProjectGround &ground, const std::string &file, GroundProfile *profile);

// Refuses an outline of `label` (an opening's) that reaches the ground's level.
Status check_below_level(const Outline &outline, double elevation, const std::string &label);
