// outline.cpp: geometry of outline pieces: points, directions, lengths and areas
#include "project/outline.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTwoPiHalf = 1.57079632679489661923;  // pi / 2
// Sub-intervals of the numerical arc length of a non-circular curve, and Gauss-Legendre nodes
// on each: enough for 1e-12 relative on ellipses up to 1:1000.
constexpr int32_t kLengthIntervals = 256;
constexpr double kGaussNodes[3] = {-0.7745966692414834, 0.0, 0.7745966692414834};
constexpr double kGaussWeights[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};

bool is_circular(const OutlinePiece &p) {
    const double uu = p.ux * p.ux + p.uy * p.uy, vv = p.vx * p.vx + p.vy * p.vy;
    const double uv = p.ux * p.vx + p.uy * p.vy;
    return std::fabs(uu - vv) <= 1e-14 * uu && std::fabs(uv) <= 1e-14 * uu;
}

double curve_speed(const OutlinePiece &p, double t) {
    return std::hypot(-p.ux * std::sin(t) + p.vx * std::cos(t),
                      -p.uy * std::sin(t) + p.vy * std::cos(t));
}
}  // namespace

OutlinePiece straight_piece(double x0, double y0, double x1, double y1) {
    OutlinePiece piece;
    piece.x0 = x0, piece.y0 = y0, piece.x1 = x1, piece.y1 = y1;
    return piece;
}

OutlinePiece bulge_piece(double x0, double y0, double x1, double y1, double bulge) {
    OutlinePiece piece = straight_piece(x0, y0, x1, y1);
    const double dx = x1 - x0, dy = y1 - y0, chord = std::hypot(dx, dy);
    if (std::fabs(bulge) < 1e-12 || chord == 0.0) return piece;
    // The centre lies on the chord's left for an anticlockwise arc, offset by
    // chord (1 - b^2) / (4 b) from its midpoint.
    const double offset = (1.0 - bulge * bulge) / (4.0 * bulge);
    piece.curved = true;
    piece.cx = 0.5 * (x0 + x1) - dy * offset;
    piece.cy = 0.5 * (y0 + y1) + dx * offset;
    piece.ux = x0 - piece.cx, piece.uy = y0 - piece.cy;
    piece.vx = -piece.uy, piece.vy = piece.ux;  // v: u turned anticlockwise
    piece.t0 = 0.0;
    piece.t1 = 4.0 * std::atan(bulge);
    return piece;
}

OutlinePiece curve_piece(double cx, double cy, double ux, double uy, double vx, double vy,
                         double t0, double t1) {
    OutlinePiece piece;
    piece.curved = true;
    piece.cx = cx, piece.cy = cy, piece.ux = ux, piece.uy = uy, piece.vx = vx, piece.vy = vy;
    piece.t0 = t0, piece.t1 = t1;
    piece.x0 = cx + ux * std::cos(t0) + vx * std::sin(t0);
    piece.y0 = cy + uy * std::cos(t0) + vy * std::sin(t0);
    piece.x1 = cx + ux * std::cos(t1) + vx * std::sin(t1);
    piece.y1 = cy + uy * std::cos(t1) + vy * std::sin(t1);
    // A whole turn ends where it starts, exactly, whatever cos(2 pi) rounds to.
    if (std::fabs(t1 - t0) == 2.0 * kTwoPiHalf * 2.0) piece.x1 = piece.x0, piece.y1 = piece.y0;
    return piece;
}

OutlinePiece reversed_piece(const OutlinePiece &piece) {
    OutlinePiece r = piece;
    std::swap(r.x0, r.x1);
    std::swap(r.y0, r.y1);
    std::swap(r.t0, r.t1);
    return r;
}

void reverse_outline(Outline *outline) {
    std::reverse(outline->pieces.begin(), outline->pieces.end());
    for (OutlinePiece &piece : outline->pieces) piece = reversed_piece(piece);
}

void piece_point(const OutlinePiece &p, double f, double *x, double *y) {
    if (f <= 0.0) {
        *x = p.x0, *y = p.y0;
    } else if (f >= 1.0) {
        *x = p.x1, *y = p.y1;
    } else if (!p.curved) {
        *x = p.x0 + f * (p.x1 - p.x0), *y = p.y0 + f * (p.y1 - p.y0);
    } else {
        const double t = p.t0 + f * (p.t1 - p.t0);
        *x = p.cx + p.ux * std::cos(t) + p.vx * std::sin(t);
        *y = p.cy + p.uy * std::cos(t) + p.vy * std::sin(t);
    }
}

void piece_direction(const OutlinePiece &p, double f, double *dx, double *dy) {
    double x = p.x1 - p.x0, y = p.y1 - p.y0;
    if (p.curved) {
        const double t = p.t0 + f * (p.t1 - p.t0), sense = p.t1 >= p.t0 ? 1.0 : -1.0;
        x = sense * (-p.ux * std::sin(t) + p.vx * std::cos(t));
        y = sense * (-p.uy * std::sin(t) + p.vy * std::cos(t));
    }
    const double length = std::hypot(x, y);
    *dx = length > 0.0 ? x / length : 0.0;
    *dy = length > 0.0 ? y / length : 0.0;
}

double piece_length(const OutlinePiece &p) {
    if (!p.curved) return std::hypot(p.x1 - p.x0, p.y1 - p.y0);
    const double sweep = std::fabs(p.t1 - p.t0);
    if (is_circular(p)) return std::hypot(p.ux, p.uy) * sweep;
    const double step = (p.t1 - p.t0) / kLengthIntervals;
    double length = 0.0;
    for (int32_t k = 0; k < kLengthIntervals; ++k) {
        const double mid = p.t0 + (k + 0.5) * step;
        for (int32_t g = 0; g < 3; ++g) {
            length += kGaussWeights[g] * curve_speed(p, mid + 0.5 * step * kGaussNodes[g]);
        }
    }
    return 0.5 * std::fabs(step) * length;
}

double piece_area_term(const OutlinePiece &p) {
    if (!p.curved) return 0.5 * (p.x0 * p.y1 - p.x1 * p.y0);
    // x y' - y x' = cx (vy cos t - uy sin t) - cy (vx cos t - ux sin t) + (ux vy - uy vx).
    const double ds = std::sin(p.t1) - std::sin(p.t0), dc = std::cos(p.t1) - std::cos(p.t0);
    const double integral = p.cx * (p.vy * ds + p.uy * dc) - p.cy * (p.vx * ds + p.ux * dc) +
                            (p.ux * p.vy - p.uy * p.vx) * (p.t1 - p.t0);
    return 0.5 * integral;
}

double outline_area(const Outline &outline) {
    double area = 0.0;
    for (const OutlinePiece &piece : outline.pieces) area += piece_area_term(piece);
    return area;
}

double outline_length(const Outline &outline) {
    double length = 0.0;
    for (const OutlinePiece &piece : outline.pieces) length += piece_length(piece);
    return length;
}

void outline_box(const Outline &outline, double *min_x, double *min_y, double *max_x,
                 double *max_y) {
    *min_x = *min_y = HUGE_VAL;
    *max_x = *max_y = -HUGE_VAL;
    auto take = [&](double x, double y) {
        *min_x = std::min(*min_x, x), *max_x = std::max(*max_x, x);
        *min_y = std::min(*min_y, y), *max_y = std::max(*max_y, y);
    };
    for (const OutlinePiece &piece : outline.pieces) {
        take(piece.x0, piece.y0);
        take(piece.x1, piece.y1);
        if (!piece.curved) continue;
        // The extremes of c + u cos t + v sin t lie where the derivative of x or y vanishes.
        for (double phase : {std::atan2(piece.vx, piece.ux), std::atan2(piece.vy, piece.uy)}) {
            for (double t = phase - 4.0 * M_PI; t <= phase + 4.0 * M_PI; t += M_PI) {
                const double f = (t - piece.t0) / (piece.t1 - piece.t0);
                if (f <= 0.0 || f >= 1.0) continue;
                double x, y;
                piece_point(piece, f, &x, &y);
                take(x, y);
            }
        }
    }
}
