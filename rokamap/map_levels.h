// map_levels.h: the quantity a map shows, its contour levels and their colours
#pragma once

#include <cstdint>
#include <vector>

#include "rokamap/map_field.h"
#include "rokamap/map_model.h"
#include "rokamap/map_options.h"

// Value of the shown quantity at grid point k (a valid point of the field).
double shown_value(MapQuantity quantity, const MapField &field, size_t k);

// The shown quantity of an element's pass 0 results.
double boundary_value(MapQuantity quantity, const BoundaryValues &values);

// Band of `value` among `levels` (0 for the first); values beyond them take the end bands.
size_t band_of(const std::vector<double> &levels, double value);

// Default levels: for the strength factor fixed levels that set the failed range (<= 1) apart;
// otherwise evenly spaced round values over the range of `values`. A stress map whose lowest
// value anywhere (`lowest`, the boundary's band included) is tension gets a band below 0, so that
// tension never hides in the lowest compressive band.
std::vector<double> default_levels(MapQuantity quantity, const std::vector<double> &values,
                                   double lowest);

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
