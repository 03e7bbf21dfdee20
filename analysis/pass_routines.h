// pass_routines.h: the engine's routines of one pass, each working on the two program blocks
#pragma once

// Six influence matrices for the current result points (with images and the pass-0 self term).
// Stops when a result point lies on an end point of an element or image.
void build_influence();
// Fictitious loads by block Gauss-Seidel sweeps; pass 0 only. Warns on standard error when the
// equations are left with a relative residual above 1e-3; stops on a singular diagonal block.
void solve_loads();
// Principal stresses and their direction at the result points.
void point_stresses();
// Displacements at the result points, from the images of the pass's build_influence.
void point_displacements();
// Hoek-Brown strength ratio and failure angle at the result points.
void assess_failure();
// Stops with a message naming the pass and point when any result of the pass is not finite;
// the pass loop calls it before the pass is written.
void check_pass_results();
