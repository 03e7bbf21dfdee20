// project_model.h: the engine's boundary model of a project: its meshed openings, symmetry, rock,
// field stress and applied stresses
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"
#include "engine/boundary_model.h"
#include "project/project.h"

// Fills `model` from `project`: the elements of mesh_openings, the images of its symmetry, the
// elastic constants, the ground surface and its profile's elements, the field (a gravitational
// one with depth = surface_elevation - y, the ground's elevation where there is one), each
// opening's pressure as one applied run per outline and its piece_stresses as runs over the
// elements of those pieces. `opening_of_element[j]` is the opening (from 0) of element j, the
// profile's elements numbered after the last opening.
Status project_boundary_model(const Project &project, BoundaryModel *model,
                              std::vector<int32_t> *opening_of_element);
