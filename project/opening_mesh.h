// opening_mesh.h: a project's openings divided into straight elements with the rock on their left
//
// Each piece is divided by the rule of element_division.h. Closed outlines run clockwise (y up);
// an open line runs as the loop it forms with its mirror images runs clockwise. Refused, naming
// the opening (and for a DXF source the file, layer and entity): outlines that cross themselves,
// another opening or a mirror image; an opening inside another; open outlines no mirror closes;
// more elements than rokamap takes (counted before any is made). With a ground, its profile's
// elements follow the openings' (as the opening after the last, ground_profile.h), and an
// opening that reaches the level, crosses or touches the profile or lies above it is refused.
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/boundary_model.h"
#include "project/project.h"

struct MeshElement {
    double x1, y1, x2, y2;
    // The opening (from 0, as in project.openings) and the piece of its outline (from 0, as
    // given) the element lies on.
    int32_t opening, piece;
};

struct OpeningElements {
    // The elements, opening after opening, each outline in turn.
    std::vector<MeshElement> elements;
    // The pieces of each opening's outlines.
    std::vector<int32_t> piece_counts;
};

Status mesh_openings(const Project &project, OpeningElements *mesh);

// The mirror images of a project's symmetry, the element itself first.
std::vector<ImageSign> symmetry_images_of(ProjectSymmetry symmetry);
