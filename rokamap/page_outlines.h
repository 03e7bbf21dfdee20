// page_outlines.h: the outlines the report page draws, as polylines
#pragma once

#include <string>
#include <vector>

#include "rocklib/map_grid.h"
#include "rocklib/solved_model.h"

// A line of the page's outlines: an opening's boundary (kind "opening"; closed, filled), or the
// ground surface ("surface") across the window, the open air above it filled.
struct PagePolyline {
    std::string kind;
    bool closed = false;
    std::vector<double> x, y;
};

// Every outline the page draws, one polyline each, through the one routine of its script.
std::vector<PagePolyline> page_outlines(const SolvedModel &model, const MapGrid &grid);
