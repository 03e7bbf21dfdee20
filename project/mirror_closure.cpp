// mirror_closure.cpp: checking and snapping an open outline's ends onto the mirror lines
#include "project/mirror_closure.h"

#include <cmath>
#include <cstdio>

namespace {
std::string point_text(double x, double y) {
    char text[80];
    std::snprintf(text, sizeof(text), "(%.9g, %.9g)", x, y);
    return text;
}

// Puts (x, y) on a mirror line within the tolerance; false when none is that near.
bool snap_end(ProjectSymmetry symmetry, double tolerance, double *x, double *y) {
    const bool on_x_axis = std::fabs(*y) <= tolerance, on_y_axis = std::fabs(*x) <= tolerance;
    switch (symmetry) {
        case ProjectSymmetry::kXAxis:
            if (on_x_axis) *y = 0.0;
            return on_x_axis;
        case ProjectSymmetry::kYAxis:
            if (on_y_axis) *x = 0.0;
            return on_y_axis;
        case ProjectSymmetry::kBoth:
            if (on_x_axis && (!on_y_axis || std::fabs(*y) <= std::fabs(*x))) {
                *y = 0.0;
            } else if (on_y_axis) {
                *x = 0.0;
            }
            return on_x_axis || on_y_axis;
        default:
            return false;
    }
}

const char *mirror_lines(ProjectSymmetry symmetry) {
    switch (symmetry) {
        case ProjectSymmetry::kXAxis:
            return "the mirror line y = 0";
        case ProjectSymmetry::kYAxis:
            return "the mirror line x = 0";
        default:
            return "the mirror lines x = 0 or y = 0";
    }
}
}  // namespace

bool mirrors_close(const Outline &outline, ProjectSymmetry symmetry, double tolerance) {
    const OutlinePiece &first = outline.pieces.front(), &last = outline.pieces.back();
    if (symmetry == ProjectSymmetry::kNone) return false;
    if (symmetry == ProjectSymmetry::kHalfTurn) {
        return std::hypot(last.x1 + first.x0, last.y1 + first.y0) <= tolerance;
    }
    double x0 = first.x0, y0 = first.y0, x1 = last.x1, y1 = last.y1;
    return snap_end(symmetry, tolerance, &x0, &y0) && snap_end(symmetry, tolerance, &x1, &y1);
}

Status close_by_mirrors(Outline *outline, ProjectSymmetry symmetry, double tolerance,
                        const std::string &label) {
    OutlinePiece &first = outline->pieces.front(), &last = outline->pieces.back();
    const std::string ends =
        point_text(first.x0, first.y0) + " and " + point_text(last.x1, last.y1);
    if (symmetry == ProjectSymmetry::kNone) {
        return Status::error(label + ": the outline is open (ends " + ends +
                             ") and the project has no mirror to close it");
    }
    if (symmetry == ProjectSymmetry::kHalfTurn) {
        if (std::hypot(last.x1 + first.x0, last.y1 + first.y0) > tolerance) {
            return Status::error(
                label + ": the open outline's end " + point_text(last.x1, last.y1) +
                " is not its start turned about the origin, " +
                point_text(0.0 - first.x0, 0.0 - first.y0) + ", as the half turn needs");
        }
        last.x1 = -first.x0;
        last.y1 = -first.y0;
        return Status();
    }
    if (!snap_end(symmetry, tolerance, &first.x0, &first.y0) ||
        !snap_end(symmetry, tolerance, &last.x1, &last.y1)) {
        return Status::error(label + ": the open outline's ends " + ends + " do not lie on " +
                             mirror_lines(symmetry));
    }
    return Status();
}

void mirror_continuation(const Outline &outline, ProjectSymmetry symmetry, bool at_end, double *dx,
                         double *dy) {
    const OutlinePiece &piece = at_end ? outline.pieces.back() : outline.pieces.front();
    double tx, ty;
    piece_direction(piece, at_end ? 1.0 : 0.0, &tx, &ty);
    const double x = at_end ? piece.x1 : piece.x0, y = at_end ? piece.y1 : piece.y0;
    if (symmetry == ProjectSymmetry::kHalfTurn) {
        // The turned copy runs on from the end as the outline ran from its start (turned), and
        // came into the start as the outline came into its end (turned).
        const OutlinePiece &other = at_end ? outline.pieces.front() : outline.pieces.back();
        piece_direction(other, at_end ? 0.0 : 1.0, dx, dy);
        *dx = -*dx, *dy = -*dy;
        return;
    }
    // A mirrored copy runs back along the mirror image of the direction of travel.
    const bool across_x_axis =
        symmetry == ProjectSymmetry::kXAxis || (symmetry == ProjectSymmetry::kBoth && y == 0.0 &&
                                                (x != 0.0 || std::fabs(ty) >= std::fabs(tx)));
    *dx = across_x_axis ? -tx : tx;
    *dy = across_x_axis ? ty : -ty;
}
