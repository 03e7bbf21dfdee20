// dxf_scan.h: a pass over a DXF file's text that bounds what the DXF reader will be given
//
// libdime holds every group of a drawing in memory (about 22 bytes a group, measured: 200 MB
// for a million LINEs) and keeps an LWPOLYLINE's vertex count in 16 bits, so a file is read by
// it only after this pass, in constant memory, has found it within these bounds.
#pragma once

#include <cstdint>
#include <string>

#include "common/status.h"
#include "project/model_limits.h"

// Largest DXF file read: 256 MiB.
constexpr int64_t kMaxDxfBytes = int64_t{256} << 20;
// Most group pairs in a file: with the file's own bytes, about 520 MB for libdime at most.
constexpr int64_t kMaxDxfGroups = 12000000;
// Most outline pieces (entities, polyline vertices) on the layer read: a million, which the
// reader holds in some 500 MB; an outline's pieces are far fewer than the elements meshed on it.
constexpr int64_t kMaxLayerPieces = 1000000;
// Most vertices of one LWPOLYLINE: libdime counts them in 16 bits.
constexpr int64_t kMaxLwPolylineVertices = 32767;
// Longest line: libdime reads lines into a buffer of 4,096 characters.
constexpr int64_t kMaxDxfLineLength = 2048;

struct DxfScan {
    // Group pairs in the file, and pieces on the layer (case-blind, as DXF compares layers; a
    // POLYLINE's vertices on its layer, whatever their own).
    int64_t groups = 0, layer_pieces = 0;
};

// Scans the ASCII DXF `path` for `layer`; an error names the file, and the layer or line.
Status scan_dxf(const std::string &path, const std::string &layer, DxfScan *scan);
