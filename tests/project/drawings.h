// drawings.h: the test drawings made by make_drawings.py, and projects and measures around them
#pragma once

#include <string>
#include <vector>

#include "project/opening_mesh.h"
#include "project/project.h"
#include "tests/support/files.h"

// The drawings of make_drawings.py, written into a temporary folder of their own.
class Drawings {
  public:
    Drawings();
    // Whether the script ran; the tests assert it.
    bool made() const { return made_; }
    std::string path(const std::string &name) const { return folder_.file(name); }
    const TempFolder &folder() const { return folder_; }

  private:
    TempFolder folder_;
    bool made_ = false;
};

// Openings of each source.
ProjectOpening dxf_opening(const std::string &path, const std::string &layer);
ProjectOpening circle_opening(double x, double y, double radius);
ProjectOpening points_opening(const std::vector<std::array<double, 2>> &points,
                              const std::vector<double> &bulges = {});

// A project of the openings, meshed at `element_length`.
Project project_of(const std::vector<ProjectOpening> &openings, double element_length,
                   ProjectSymmetry symmetry = ProjectSymmetry::kNone, bool grading = false);

// Signed area (anticlockwise positive) of the elements of `opening` taken as a polygon's sides.
double elements_area(const OpeningElements &mesh, int32_t opening);
double element_length(const MeshElement &element);
