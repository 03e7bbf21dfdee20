// vtk_scene.h: the result as VTK polygonal data, before it is written in either VTK format
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rokaexport/result_set.h"

// One named array of point data, `components` values per point.
struct VtkArray {
    std::string name;
    int32_t components;
    // True for whole numbers, written as integers.
    bool integer;
    std::vector<float> values;
    std::vector<int32_t> integers;
};

// Points 0..vertex_count-1 are the result points of every pass, drawn as vertices; the next
// 2 × line_count points are the element ends, joined in pairs by the boundary's lines. An end
// carries its element's pass-0 values, as a constant element has one value along its length.
struct VtkScene {
    // x, y of every point (z is 0).
    std::vector<float> positions;
    int32_t vertex_count = 0;
    int32_t line_count = 0;
    std::vector<VtkArray> arrays;
};

VtkScene vtk_scene(const ResultSet &results);
