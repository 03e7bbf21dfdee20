// engine.h: the boundary element engine's routines, each working on the two program blocks
#pragma once

// Six influence matrices for the current result points (with images and the pass-0 self term).
void build_influence();
// Fictitious loads by block Gauss-Seidel sweeps; pass 0 only.
void solve_loads();
// Principal stresses and their direction at the result points.
void point_stresses();
// Displacements at the result points.
void point_displacements();
// Hoek-Brown strength ratio and failure angle at the result points.
void assess_failure();
