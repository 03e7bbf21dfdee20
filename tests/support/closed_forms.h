// closed_forms.h: closed-form elastic solutions for openings in an infinite plane (compression
// positive)
#pragma once

// Stress at (x, y) around a circular opening of radius a centred at the origin, in the field
// (sxx, syy) with an internal pressure p (Kirsch), as x and y components.
void kirsch_stress(double sxx, double syy, double p, double a, double x, double y, double *out_xx,
                   double *out_yy, double *out_xy);
// Tangential stress on the boundary of that opening at polar angle t from the x axis.
double kirsch_boundary_stress(double sxx, double syy, double p, double t);
// Displacement at (x, y) caused by excavating that opening (plane strain, shear modulus g,
// Poisson's ratio nu), as x and y components.
void kirsch_displacement(double sxx, double syy, double p, double a, double g, double nu, double x,
                         double y, double *ux, double *uy);
// Tangential boundary stress of an elliptical opening with semi-axes a along x and b along y in
// the field (sxx, syy), at the boundary point of eccentric angle eta (x = a cos eta,
// y = b sin eta) (Inglis).
double inglis_boundary_stress(double sxx, double syy, double a, double b, double eta);
