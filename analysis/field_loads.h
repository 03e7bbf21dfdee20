// field_loads.h: field stresses at the element midpoints and the boundary right-hand sides
#pragma once

// Field stress at a point of depth (or ordinate) y, in the model's uniform or gravitational field.
void field_stress_at(float y, float *sxx, float *syy);
// Field stress and right-hand sides of every element; seeds the solver's unknowns.
void set_field_loads();
// Subtracts the tractions of (press_x, press_y) on elements load_first..load_last, which the
// reader has checked to lie within 1..N (an empty run when load_last < load_first).
void apply_boundary_stress();
