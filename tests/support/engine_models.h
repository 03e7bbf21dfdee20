// engine_models.h: models for the engine's tests and measurements, built as the reader builds them
#pragma once

#include <cstdint>

#include "analysis/run_analysis.h"

// Empties both program blocks, as at program start.
void reset_blocks();
// Material constants from Young's modulus and Poisson's ratio, derived as the reader derives them.
void set_material(float youngs_modulus, float poisson_ratio);
// Image-loop limits from the model file's symmetry codes (x axis 0/1; y axis 0, 1 or -1).
void set_symmetry(int32_t x_axis_symmetry, int32_t y_axis_symmetry);
// Appends a straight segment of `count` elements from (x1, y1) to (x2, y2).
void add_line(float x1, float y1, float x2, float y2, int32_t count);
// Appends an elliptical arc of `count` elements (bearings and inclination in degrees).
void add_arc(float centre_x, float centre_y, float radius, float ratio, float inclination,
             float bearing_1, float bearing_2, int32_t count);
// A full circle of radius `radius` about the origin, as two half arcs of count / 2 elements.
void add_circle(float radius, int32_t count);
// Sets the point and source counts to the elements generated and a uniform field stress.
void finish_uniform_model(float sxx, float syy);
// Applies the stress (press_x, press_y) to elements first..last (numbered from 1).
void apply_pressure(int32_t first, int32_t last, float press_x, float press_y);
// Global-frame stress components at point i (index) rebuilt from its principal stresses.
void stress_components(int32_t i, double *sxx, double *syy, double *sxy);
