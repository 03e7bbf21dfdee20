// solved_model.h: a model read as roka reads it or built from a project, solved in 64-bit reals
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/card_model.h"
#include "common/progress.h"
#include "common/status.h"
#include "engine/boundary_equations.h"
#include "engine/boundary_solver.h"
#include "engine/point_evaluation.h"
#include "engine/strength.h"
#include "project/project.h"

// One boundary element or one of its mirror images, directed so that the rock lies to its left.
struct BoundarySegment {
    double x1, y1, x2, y2;
    // Element length (length units).
    double length;
    // Index of the element it is or images.
    int32_t element;
};

// The values at an element's midpoint, on the boundary itself, where constant elements are at
// their most accurate.
struct BoundaryValues {
    double stress_1, stress_3;
    // Strength factor and failure angle (degrees); 0 without a strength.
    double strength_ratio, fail_angle;
    // Magnitude of the displacement.
    double displacement;
};

// A model solved for a map: its elements in 64-bit reals, the loads that satisfy its boundary
// conditions, and what the figure draws of its boundary.
struct SolvedModel {
    // Model title without its trailing blanks.
    std::string title;
    // True in a gravitational field.
    bool gravitational = false;
    // True when y is depth, growing downwards (a card model in a gravitational field); a project
    // is drawn with y up.
    bool depth_axis = false;
    // The project's labels of length and stress; empty for a card model, which has none.
    ProjectUnits units{"", ""};
    // The project's query lines.
    std::vector<ProjectQueryLine> query_lines;
    // The drawings a project reads its openings from, as resolved; no output may replace them.
    std::vector<std::string> drawings;
    // The rock's strength criterion; a card model's is the original Hoek-Brown form, or none when
    // its UCS is 0.
    RockStrength strength;
    // A project's strength as the file gives it, for the figure's panel: whether the generalised
    // Hoek-Brown constants come from GSI, mi and D, and those three.
    ProjectStrength given_strength;
    // The rock's Young's modulus and Poisson's ratio, as given, for the panel.
    double young_modulus = 0.0, poisson_ratio = 0.0;
    // True for a card model, whose constants are 32-bit reals: the panel writes them at that
    // precision.
    bool constants_in_32_bits = false;

    // The openings' names, and per element the opening (from 0) it lies on: a project's
    // [[opening]] tables; for a card model its loops and chains of joined elements, named
    // "opening 1", "opening 2", ... as --convert names them.
    std::vector<std::string> opening_names;
    std::vector<int32_t> opening_of_element;
    // The elements, images, rock, field, applied stresses and ground surface.
    BoundaryModel elements;
    // The ground's profile as meshed, from left to right: its elements' ends, the first and the
    // last on the level; empty for a flat ground or none. Its elements are the last opening's,
    // named "ground".
    std::vector<std::array<double, 2>> ground_profile;
    ImageTable images;
    // The solved fictitious loads of every element, and how they were solved.
    std::vector<double> load_shear, load_normal;
    SolverReport solver;
    // How the boundary's values were evaluated: exactly, or by the checked fast method.
    PointEvaluationReport boundary_evaluation;
    // Every element and every image the symmetry adds: the whole mirrored boundary.
    std::vector<BoundarySegment> segments;
    // Per element, the values at its midpoint in global terms, and those the figure shows.
    std::vector<BoundaryPointValues> boundary_points;
    std::vector<BoundaryValues> boundary;

    int32_t element_count() const { return elements.element_count(); }
    // True when the model gives a strength, so strength factors exist.
    bool has_strength() const { return strength.criterion != StrengthCriterion::kNone; }
    // What the kernels read to evaluate points of the map.
    SolvedBoundary<double> solved() const {
        return {&images, elements.constants, load_shear.data(), load_normal.data()};
    }
};

// True when `path` names a project file (NAME.toml) rather than a card model.
bool is_project_file(const std::string &path);

// Reads the model at `path` — a project file, or a card model file of at most kMaxModelElements
// elements (a bad one is an error of one line naming the file and the place) whose elements are
// built in 64-bit reals from the ends the reader generates — without solving it. Each stage is
// told to `progress` as it starts; the crossing and overlap check of a card model's elements and
// their images comes last. *model is left as it was on an error.
Status read_solved_model(const std::string &path, SolvedModel *model,
                         const Progress &progress = Progress{});
// The same for a project read already (from a file or built in code).
Status build_solved_model(const Project &project, SolvedModel *model,
                          const Progress &progress = Progress{});
// Solves the loads of a model read or built, and its boundary's values.
Status solve_model(const SolverSettings &settings, SolvedModel *model,
                   const Progress &progress = Progress{});

// Both in turn: a project the reader or mesher refuses, or a model the solver cannot solve,
// gives an error.
Status load_map_model(const std::string &path, const SolverSettings &settings, SolvedModel *model,
                      const Progress &progress = Progress{});
