// map_levels.h: the quantity a map shows, its contour levels and their colours
#pragma once

#include <cstdint>
#include <vector>

#include "rocklib/map_field.h"
#include "rocklib/solved_model.h"
#include "rokamap/map_options.h"

// Value of the shown quantity at grid point k (a valid point of the field).
double shown_value(MapQuantity quantity, const MapField &field, size_t k);

// The shown quantity of an element's pass 0 results.
double boundary_value(MapQuantity quantity, const BoundaryValues &values);

// Band of `value` among `levels` (0 for the first); values beyond them take the end bands.
size_t band_of(const std::vector<double> &levels, double value);

// Default levels: for the strength factor fixed levels that set the failed range (<= 1) apart;
// otherwise evenly spaced round values over `values` (the rock beyond the hatched band): a
// displacement map's from 0 to the greatest, a stress map's from the 1st to the 99th percentile,
// so that the singular values at corners fall in the end bands instead of squashing the rest
// into a few bands. A stress map whose lowest value anywhere (`lowest`, the boundary's band
// included) is tension gets a band below 0, so that tension never hides in the lowest
// compressive band.
std::vector<double> default_levels(MapQuantity quantity, const std::vector<double> &values,
                                   double lowest);

// `levels` with the rock's limit (strength factor 1; stress 0, tension below) made a level where
// the values, from `lowest` to `highest`, pass it beyond them, and the values past the limit then
// given a band of their own out to the furthest. An end band or a cap takes its end band's colour,
// so without this failed or tensile rock would share a colour with sound or compressed rock
// (`--levels 0,1`: every point above 1 drawn in the failed colour). Displacements have no limit.
std::vector<double> levels_apart_at_limit(MapQuantity quantity, std::vector<double> levels,
                                          double lowest, double highest);

// The levels a map of `quantity` is drawn with: `given` (--levels), or by default those of
// default_levels over the rock beyond the hatched band, either way set apart at the rock's limit
// over the range of the rock's points and the boundary's elements.
std::vector<double> map_levels(const SolvedModel &model, const MapGrid &grid, const MapField &field,
                               MapQuantity quantity, const std::vector<double> &given);

// Colour of one band between levels, red, green and blue from 0 to 255.
struct BandColour {
    int32_t r, g, b;
};

// Colours of the bands between `levels` (one fewer than the levels): warm for failed rock
// (strength factor below 1) or tension (stress below 0), pale and cool otherwise.
std::vector<BandColour> band_colours(MapQuantity quantity, const std::vector<double> &levels);

// Levels and colours as PLplot's filled contours take them. plshades spreads colour map 1 over
// nlevel - 2 steps, so a single band (two levels) would take the colour at 0 / 0; that band is
// given as two halves of its one colour.
struct ShadeLevels {
    std::vector<double> edges;
    std::vector<BandColour> colours;
};
ShadeLevels shade_levels(MapQuantity quantity, const std::vector<double> &levels);

// Round step of about range / bands: 1, 2, 2.5 or 5 times a power of ten.
double round_step(double range, int32_t bands);
