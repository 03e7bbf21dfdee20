// card_model.h: a card model file read with roka's reader into storage sized at run time
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/status.h"

// Elements first..last (numbered from 1) carry the applied stress (press_x, press_y); records in
// file order.
struct AppliedStress {
    int32_t first, last;
    float press_x, press_y;
};

// A segment record as the reader took it: with radius 0 the straight line from (v1, v2) to
// (v3, v4); else the elliptical arc about (v1, v2) from bearing v3 to v4 (degrees), semi-axis
// `radius` at bearing `incl`, the other `ratio` times it (a ratio of 0 read as 1). Its `count`
// elements follow one another in the model's element order.
struct CardSegment {
    int32_t count;
    float v1, v2, v3, v4, radius, ratio, incl;
};

// A card model file as roka reads it, for the programs that solve it themselves.
struct CardModel {
    std::string title;              // without trailing blanks
    int32_t field_stress_mode = 1;  // 1 uniform, anything else gravitational
    float uniform_sxx = 0, uniform_syy = 0, unit_weight = 0, k_ratio = 0;
    int32_t x_axis_symmetry = 0, y_axis_symmetry = 0;  // the file's codes (0/1; -1, 0, 1)
    int32_t solver_sweeps = 0, last_pass = 0;
    float pass_step = 0;
    float youngs_modulus = 0, poisson_ratio = 0, ucs = 0, hb_m = 0, hb_s = 0;
    // Element k + 1's ends, generated in 64-bit reals from the segment records with each point
    // shared by the elements that meet there (wide_elements.h); the reader's checks saw them
    // rounded to 32 bits.
    std::vector<double> start_x, start_y, end_x, end_y;
    std::vector<int32_t> element_segment;  // segment number (from 1) of each element
    std::vector<CardSegment> segments;     // the segment records, in file order
    std::vector<AppliedStress> applied_stresses;
};

// Reads the model file at `path` with roka's reader and checks, for at most `capacity` elements,
// without roka's warning about passes beyond the display program; the applied-stress records are
// collected, not applied. A model the reader refuses is an error of one line, "PATH:LINE:
// record 1, item 3 (segment_total): -1 is negative", and *model is left as it was; where a
// record took values from the line after the one where it should have ended, the line says so
// after the reader's words ("; record 1 (line 2) took its last value from line 3: a value
// missing there?"), as a value left out shows as an error lines later. Readings on several
// threads run side by side, sharing nothing.
Status read_card_model(const std::string &path, int32_t capacity, CardModel *model);
