// outline.h: an opening's outline as pieces (straight, circular or elliptical arcs) and their
// geometry
//
// The DXF import, the circle, ellipse and point sources all give their outlines in this form;
// the mesher divides each piece into elements.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OutlinePiece {
    // The ends exactly as drawn; a curve's own formula gives only the points in between, so that
    // pieces joined in the drawing stay joined bit for bit.
    double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
    // A curved piece is c + u cos t + v sin t for t from t0 to t1 (a circle has |u| = |v| and
    // u perpendicular to v); t1 < t0 runs it backwards.
    bool curved = false;
    double cx = 0.0, cy = 0.0, ux = 0.0, uy = 0.0, vx = 0.0, vy = 0.0, t0 = 0.0, t1 = 0.0;
    // What it was drawn as, for messages ("LWPOLYLINE 2F", "LINE #12"); empty for the other
    // sources.
    std::string origin;
    // Its number along its opening's outline as given, from 0 (for piece_stresses).
    int32_t number = 0;
};

struct Outline {
    std::vector<OutlinePiece> pieces;
    // False: an open line, which only mirror images can close.
    bool closed = false;
};

OutlinePiece straight_piece(double x0, double y0, double x1, double y1);
// The circular arc from (x0, y0) to (x1, y1) of the DXF bulge b = tan(included angle / 4),
// positive anticlockwise; straight when |b| is below 1e-12.
OutlinePiece bulge_piece(double x0, double y0, double x1, double y1, double bulge);
// The curve c + u cos t + v sin t from t0 to t1, its ends computed from the formula.
OutlinePiece curve_piece(double cx, double cy, double ux, double uy, double vx, double vy,
                         double t0, double t1);
OutlinePiece reversed_piece(const OutlinePiece &piece);
void reverse_outline(Outline *outline);

// The point at the fraction f of the piece's parameter (0: (x0, y0), 1: (x1, y1) exactly).
void piece_point(const OutlinePiece &piece, double f, double *x, double *y);
// Unit direction of travel at the start (f = 0) or the end (f = 1).
void piece_direction(const OutlinePiece &piece, double f, double *dx, double *dy);
// Arc length.
double piece_length(const OutlinePiece &piece);
// Half the integral of (x dy - y dx) along the piece: summed over a closed outline, its area,
// positive anticlockwise.
double piece_area_term(const OutlinePiece &piece);
double outline_area(const Outline &outline);
double outline_length(const Outline &outline);
// Bounding box of the outline's ends and curves (curves sampled closely enough for tolerances).
void outline_box(const Outline &outline, double *min_x, double *min_y, double *max_x,
                 double *max_y);
