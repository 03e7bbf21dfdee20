// map_layers.h: the layers of a map's figure, drawn through PLplot in world coordinates
#pragma once

#include <plplot.h>

#include <vector>

#include "rokamap/boundary_chains.h"
#include "rokamap/map_field.h"
#include "rokamap/map_grid.h"
#include "rokamap/map_levels.h"
#include "rokamap/map_model.h"

// Colour map 0 entries the figure sets.
constexpr PLINT kInk = 1;             // axes, text, outlines: black
constexpr PLINT kOpening = 2;         // openings: light grey
constexpr PLINT kHatch = 3;           // hatching of the near-boundary band: dark grey
constexpr PLINT kTension = 4;         // tensile arms of the crosses: dark red
constexpr PLINT kBand = 5;            // the band colour of the element being drawn
constexpr PLINT kTensionFailure = 6;  // rock failed in tension: blue, apart from the failed reds

// A grid of columns x rows values for PLplot, indexed [column][row].
struct PlotGrid {
    PLFLT **z = nullptr;
    PLINT nx, ny;
    // From values stored row by row, as the map's grid stores them.
    PlotGrid(const MapGrid &grid, const std::vector<double> &values);
    ~PlotGrid() { plFree2dGrid(z, nx, ny); }
    PlotGrid(const PlotGrid &) = delete;
    PlotGrid &operator=(const PlotGrid &) = delete;
};

// The grid's coordinates, for PLplot's pltr1 transformation.
struct GridCoordinates {
    std::vector<PLFLT> x, y;
    PLcGrid cgrid{};
    explicit GridCoordinates(const MapGrid &grid);
};

// The shading levels, and whether values reach below the first or above the last: those are
// shown in the end bands, and the colour bar's end caps say so.
struct Bands {
    std::vector<PLFLT> edges;
    bool low_cap = false, high_cap = false;
};

// Filled contours of `z` between the band edges, in colour map 1.
void draw_shades(const PlotGrid &z, const GridCoordinates &coords, const Bands &bands);
// Hatches the band within one element length of the boundary, where constant elements are less
// accurate, so that its artefacts do not read as real.
void draw_near_band(const MapGrid &grid, const GridCoordinates &coords);
// The strength factor's 1.0 contour as a heavy line.
void draw_failure_line(const PlotGrid &z, const GridCoordinates &coords);
// The openings filled over the contours, so their edges follow the boundary.
void draw_openings(const std::vector<BoundaryChain> &chains);
// The boundary's outline as a thin line.
void draw_outline(const std::vector<BoundaryChain> &chains);
// Every element and image as a thick line in the band colour of its own pass 0 value, over the
// openings' edges: the boundary's results, which the hatched band cannot show.
void draw_boundary_values(const MapModel &model, MapQuantity quantity,
                          const std::vector<double> &levels,
                          const std::vector<BandColour> &colours);
// Principal stress crosses every `spacing` grid points beyond the near band; tension in red.
void draw_crosses(const MapGrid &grid, const MapField &field, int32_t spacing);

// 1 at the valid points whose rock failed in tension (common/failure_kind.h), 0 elsewhere.
std::vector<double> tension_failed(const MapGrid &grid, const MapField &field);
// The rock failed in tension cross-hatched and outlined in blue over the shades, so that it
// reads apart from the rock failed in shear; false when no point failed in tension.
bool draw_tension_failure(const MapGrid &grid, const MapField &field,
                          const GridCoordinates &coords);
