// map_layers.h: the layers of a map's figure, drawn through PLplot in world coordinates
#pragma once

#include <plplot.h>

#include <vector>

#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/solved_model.h"
#include "rokamap/boundary_chains.h"
#include "rokamap/map_levels.h"
#include "rokamap/mesh_marks.h"

// Colour map 0 entries the figure sets.
constexpr PLINT kInk = 1;             // axes, text, outlines: black
constexpr PLINT kOpening = 2;         // openings: light grey
constexpr PLINT kHatch = 3;           // hatching of the near-boundary band: dark grey
constexpr PLINT kTension = 4;         // tensile arms of the crosses: dark red
constexpr PLINT kBand = 5;            // the band colour of the element being drawn
constexpr PLINT kTensionFailure = 6;  // rock failed in tension: blue, apart from the failed reds
constexpr PLINT kQueryLine = 7;       // the query lines: purple, apart from every band colour

// The plot's size in the device's pixels (the viewport set, on the page set).
struct PlotPixels {
    PLINT width, height;
};
PlotPixels plot_pixels();

// A grid of columns x rows values for PLplot, indexed [column][row], with its coordinates for
// pltr1: the map's values where the grid's cells span two of the plot's pixels (`limit`) or
// more, else resampled to that (contours at about the figure's resolution, not at every point
// of a fine grid).
struct PlotGrid {
    PLFLT **z = nullptr;
    PLINT nx, ny;
    std::vector<PLFLT> x, y;
    PLcGrid cgrid{};
    // From values stored row by row, as the map's grid stores them.
    PlotGrid(const MapGrid &grid, const std::vector<double> &values, const PlotPixels &limit);
    ~PlotGrid() { plFree2dGrid(z, nx, ny); }
    PlotGrid(const PlotGrid &) = delete;
    PlotGrid &operator=(const PlotGrid &) = delete;
};

// The shading levels, and whether values reach below the first or above the last: those are
// shown in the end bands, and the colour bar's end caps say so.
struct Bands {
    std::vector<PLFLT> edges;
    bool low_cap = false, high_cap = false;
};

// The field `values` (every grid point, row by row) in the band colours of colour map 1, as
// filled contours between the band edges would show it, drawn at the plot's own pixels (its
// bands computed on `threads` threads, 0: every core) into one raster image: runs of a band
// along each pixel row, rendered off screen and embedded once in the SVG and PDF.
void draw_field(const MapGrid &grid, const std::vector<double> &values, const Bands &bands,
                const PlotPixels &pixels, int32_t threads);
// Hatches the band within one element length of the boundary, where constant elements are less
// accurate, so that its artefacts do not read as real.
void draw_near_band(const MapGrid &grid, const PlotPixels &pixels);
// The strength factor's 1.0 contour of `z` as a heavy line.
void draw_failure_line(const PlotGrid &z);
// The openings filled over the contours, so their edges follow the boundary.
void draw_openings(const std::vector<BoundaryChain> &chains);
// The ground's surface across the window `w`: the open air above it filled as openings are,
// and its line (the level and the profile) as the boundary's outline is drawn.
void draw_ground(const SolvedModel &model, const MapWindow &w);
// The boundary's outline as a thin line.
void draw_outline(const std::vector<BoundaryChain> &chains);
// Every element and image as a thick line in the band colour of its own pass 0 value, over the
// openings' edges: the boundary's results, which the hatched band cannot show.
void draw_boundary_values(const SolvedModel &model, MapQuantity quantity,
                          const std::vector<double> &levels,
                          const std::vector<BandColour> &colours);
// The marks (mesh_marks) as thin ink lines.
void draw_marks(const std::vector<MarkSegment> &marks);
// Each query line from end to end with its name beside its last end, inside the window `w`;
// `inch` is an inch of the page in model units.
void draw_query_lines(const std::vector<ProjectQueryLine> &lines, const MapWindow &w, double inch);
// The principal stress crosses: the grid points every `spacing` beyond the near band, and the
// arm's half length per unit of stress (model units) that gives the largest stress among them
// 0.45 of the crosses' pitch; none when no point there has a stress.
struct StressCrosses {
    std::vector<size_t> points;
    double scale = 0.0, largest = 0.0;
};
StressCrosses stress_crosses(const MapGrid &grid, const MapField &field, int32_t spacing);
// The stress a legend cross shows: the largest 1, 2 or 5 times a power of ten up to `largest`.
double key_stress(double largest);
// The crosses; tension in red.
void draw_crosses(const MapGrid &grid, const MapField &field, const StressCrosses &crosses);
// The legend cross at (x, y) of the current window, its arms `half_x` and `half_y` either side.
void draw_key_cross(double x, double y, double half_x, double half_y);

// 1 at the valid points beyond the near band whose rock failed in tension (common/failure_kind.h),
// 0 elsewhere.
std::vector<double> tension_failed(const MapGrid &grid, const MapField &field);
// The rock failed in tension cross-hatched and outlined in blue over the shades, so that it
// reads apart from the rock failed in shear; nothing when no point failed in tension.
void draw_tension_failure(const MapGrid &grid, const MapField &field, const PlotPixels &pixels);
