// map_model.h: the model of a map: read as roka reads it, its loads solved as roka's pass 0
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One boundary element or one of its mirror images, directed so that the rock lies to its left.
struct BoundarySegment {
    double x1, y1, x2, y2;
    // Element length (length units).
    double length;
    // Index of the element it is or images.
    int32_t element;
};

// roka's pass 0 results at an element's midpoint, on the boundary itself, where constant elements
// are at their most accurate.
struct BoundaryValues {
    float stress_1, stress_3;
    // Hoek-Brown strength factor; 0 without a UCS.
    float strength_ratio;
    // Magnitude of the displacement.
    float displacement;
};

// What a map needs of the model once its fictitious loads are known. The loads themselves stay
// in the analysis blocks, where the point kernels read them.
struct MapModel {
    // Model title without its trailing blanks.
    std::string title;
    // Elements read from the model file.
    int32_t element_count = 0;
    // True when the field stress grows with y (y is depth).
    bool gravitational = false;
    // True when the model gives a UCS, so strength factors exist.
    bool has_strength = false;
    // Every element and every image the symmetry adds: the whole mirrored boundary.
    std::vector<BoundarySegment> segments;
    // Per element, its pass 0 results.
    std::vector<BoundaryValues> boundary;
};

// Reads the model file at `path` with roka's reader and solves the loads at the element
// midpoints exactly as roka's pass 0 does; stops with the error report on a bad model.
MapModel load_map_model(const std::string &path);
