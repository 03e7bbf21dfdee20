// project.h: a project file's model: named rock, strength, field, mesh, openings and query lines
//
// Read from TOML by read_project (project_file.h); its openings are turned into elements by the
// mesher (opening_mesh.h) and the whole into the engine's model by project_model.h.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/strength.h"

// Labels of the units, for figures and tables; the numbers are taken as they are given.
struct ProjectUnits {
    std::string length = "m";
    std::string stress = "MPa";
};

// The rock's strength as the file gives it: the criterion's constants, and for a generalised
// Hoek-Brown rock the classification it was derived from (gsi, mi, disturbance), kept for notes.
struct ProjectStrength {
    RockStrength rock;  // criterion kNone without a [strength] table
    bool from_gsi = false;
    double gsi = 0.0, mi = 0.0, disturbance = 0.0;
};

// The field stress: uniform (sigma_xx, sigma_yy, tau_xy) or gravitational, with
// depth = surface_elevation - y (y up, as drawn) and the horizontal stress k_ratio times the
// vertical.
struct ProjectField {
    bool gravitational = false;
    double sigma_xx = 0.0, sigma_yy = 0.0, tau_xy = 0.0;
    double unit_weight = 0.0, k_ratio = 0.0, surface_elevation = 0.0;
};

// Mirror symmetry of the whole model: none, across the x axis, across the y axis, both, or a
// half turn about the origin.
enum class ProjectSymmetry { kNone, kXAxis, kYAxis, kBoth, kHalfTurn };

struct ProjectMesh {
    // Target element length (length units).
    double element_length = 0.0;
    ProjectSymmetry symmetry = ProjectSymmetry::kNone;
    // True (the default): elements shorten towards corners, by the mesher's stated rule.
    bool grading = true;
};

// A stress (sigma_xx, sigma_yy) applied on the pieces first..last (counted from 0) of an opening's
// outline, as a card model's applied-stress records give it; only --convert writes these.
struct PieceStress {
    int32_t first = 0, last = 0;
    double sigma_xx = 0.0, sigma_yy = 0.0;
};

// One opening: a closed outline (or, with a mirror, a line whose ends lie on the mirror lines and
// which its images close). Exactly one source: a DXF layer, a circle, an ellipse or points.
struct ProjectOpening {
    enum class Source { kDxf, kCircle, kEllipse, kPoints };
    std::string name;
    Source source = Source::kPoints;
    // kDxf: the drawing's path, already resolved against the project file's folder, and the layer.
    std::string dxf_path, layer;
    // kCircle and kEllipse: the centre; kCircle: the radius; kEllipse: the semi-axes along its
    // own axes and the angle (degrees, anticlockwise from x) of the first.
    double centre_x = 0.0, centre_y = 0.0, radius = 0.0;
    double semi_axis_a = 0.0, semi_axis_b = 0.0, angle_deg = 0.0;
    // kPoints: the vertices, and per vertex the bulge of the piece to the next vertex (tan of a
    // quarter of the arc's included angle, positive anticlockwise, as DXF defines it); empty
    // bulges: all straight. Closed unless a mirror closes it.
    std::vector<std::array<double, 2>> points;
    std::vector<double> bulges;
    // Normal pressure on its boundary (support or fluid; compression positive).
    double pressure = 0.0;
    std::vector<PieceStress> piece_stresses;
    // Line of its [[opening]] table in the project file, for messages.
    int32_t line = 0;
};

// Fewest and most points of a query line: the most a chart can show apart.
constexpr int32_t kMinLinePoints = 2;
constexpr int32_t kMaxLinePoints = 10000;

// True when two query line names give the same files on a case-blind file system (the names
// are ASCII: letters, digits, '-', '_' and '.').
inline bool same_file_name(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (fold(a[k]) != fold(b[k])) return false;
    }
    return true;
}

// A line along which the values are tabled and charted.
struct ProjectQueryLine {
    std::string name;
    std::array<double, 2> from{}, to{};
    int32_t points = 101;
    int32_t line = 0;
};

// A horizontal ground surface free of traction at y = elevation, the rock below it, which a
// profile may lower between two points of the level (a pit, a valley, a cutting): from left to
// right, its ends on the level and every point below it, given as points or as a DXF layer's
// polyline.
struct ProjectGround {
    bool present = false;
    double elevation = 0.0;
    enum class Profile { kNone, kPoints, kDxf };
    Profile profile = Profile::kNone;
    // kPoints: the points, and the file's line of each, for messages.
    std::vector<std::array<double, 2>> points;
    std::vector<int32_t> point_lines;
    // kDxf: the drawing's path, already resolved against the project file's folder, and the layer.
    std::string dxf_path, layer;
};

struct Project {
    // The project file's path as given, and its folder (for the DXF paths).
    std::string path;
    std::string title;
    ProjectUnits units;
    double young_modulus = 0.0, poisson_ratio = 0.0;
    ProjectStrength strength;
    ProjectField field;
    ProjectMesh mesh;
    ProjectGround ground;
    std::vector<ProjectOpening> openings;
    std::vector<ProjectQueryLine> query_lines;
};
