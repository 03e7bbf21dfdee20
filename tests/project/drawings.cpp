// drawings.cpp: running make_drawings.py into a test's own folder, and small project builders
#include "tests/project/drawings.h"

#include <cmath>
#include <cstdlib>

// Runs the drawing script through the shell into a temporary folder and builds small openings and
// projects in memory for tests to mesh. A script failure is kept in made_ instead of thrown, so a
// test has to check made() before it opens a drawing.
Drawings::Drawings() : folder_("dxf_drawings") {
    const std::string command =
        std::string(SYSTEM_PYTHON) + " " + MAKE_DRAWINGS_SCRIPT + " '" + folder_.path() + "'";
    made_ = std::system(command.c_str()) == 0;
}

ProjectOpening dxf_opening(const std::string &path, const std::string &layer) {
    ProjectOpening opening;
    opening.name = layer;
    opening.source = ProjectOpening::Source::kDxf;
    opening.dxf_path = path;
    opening.layer = layer;
    return opening;
}

ProjectOpening circle_opening(double x, double y, double radius) {
    ProjectOpening opening;
    opening.name = "circle";
    opening.source = ProjectOpening::Source::kCircle;
    opening.centre_x = x, opening.centre_y = y, opening.radius = radius;
    return opening;
}

// Empty bulges leave each piece straight.
ProjectOpening points_opening(const std::vector<std::array<double, 2>> &points,
                              const std::vector<double> &bulges) {
    ProjectOpening opening;
    opening.name = "points";
    opening.source = ProjectOpening::Source::kPoints;
    opening.points = points;
    opening.bulges = bulges;
    return opening;
}

// Sets only the elastic constants and the mesh; field and strength keep Project's defaults.
Project project_of(const std::vector<ProjectOpening> &openings, double element_length,
                   ProjectSymmetry symmetry, bool grading) {
    Project project;
    project.young_modulus = 1000.0;
    project.poisson_ratio = 0.25;
    project.mesh.element_length = element_length;
    project.mesh.symmetry = symmetry;
    project.mesh.grading = grading;
    project.openings = openings;
    return project;
}

// Shoelace sum over chords: the unit square from the origin, anticlockwise, gives 0 + 0.5 + 0.5 +
// 0 = 1. An open chain's sum also takes in the triangles to the origin, so it depends on position.
double elements_area(const OpeningElements &mesh, int32_t opening) {
    double area = 0.0;
    for (const MeshElement &e : mesh.elements) {
        if (e.opening == opening) area += 0.5 * (e.x1 * e.y2 - e.x2 * e.y1);
    }
    return area;
}

double element_length(const MeshElement &e) {
    return std::hypot(e.x2 - e.x1, e.y2 - e.y1);
}
