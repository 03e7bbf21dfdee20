// dxf_import.h: the outline pieces of one layer of a DXF drawing, read with libdime, and the
// outlines they join into
//
// Read: LWPOLYLINE and POLYLINE (closed flag, bulges as circular arcs), LINE, ARC, CIRCLE and
// ELLIPSE (full or partial) of the ENTITIES section, in the x-y plane (an extrusion of -z, as
// mirrored arcs are written, is followed); blocks (INSERT) are not, and other entities are left
// out. Every error names the file, the layer and, where there is one, the entity.
#pragma once

#include <string>
#include <vector>

#include "common/status.h"
#include "project/outline.h"

// Largest coordinate (and radius) taken: beyond it a drawing is taken as broken.
constexpr double kMaxDxfCoordinate = 1e9;
// Largest |bulge|: an arc of 359.98 degrees; beyond it an arc is taken as broken.
constexpr double kMaxDxfBulge = 1e4;

enum class DxfEntityKind { kLine, kArc, kCircle, kEllipse, kLwPolyline, kPolyline };

// A piece drawn on the layer; piece.origin reads "KIND HANDLE" (or "KIND #n", n the entity's
// place in the ENTITIES section from 1, when the drawing has no handles).
struct DxfPiece {
    OutlinePiece piece;
    DxfEntityKind kind;
    std::string handle;
    // The piece is a whole closed entity or a closed polyline's piece.
    bool in_closed_entity = false;
    // Closed entities: which one (pieces of one closed polyline share it); -1 otherwise.
    int32_t entity = -1;
};

struct DxfLayer {
    std::vector<DxfPiece> pieces;
    // The joining tolerance of the drawing (see dxf_tolerance).
    double tolerance = 0.0;
};

// The pieces of `layer` (compared case-blind) in `path`.
Status read_dxf_layer(const std::string &path, const std::string &layer, DxfLayer *result);

// The joining tolerance: 1e-6 of the layer's extent (the diagonal of its box), and at least four
// roundings of libdime's 32-bit reals (2^-24 of the largest coordinate each).
double dxf_tolerance(double extent, double largest_coordinate);

// The outlines of `layer`: closed entities as they are, loose pieces joined by join_pieces
// within the drawing's tolerance. Pieces shorter than the tolerance are left out; a closed
// outline no longer than it is refused as a zero-length loop.
Status import_dxf_outlines(const std::string &path, const std::string &layer,
                           std::vector<Outline> *outlines, double *tolerance);
