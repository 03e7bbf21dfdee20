// opening_outline.cpp: an opening's outlines from each kind of source
#include "project/opening_outline.h"

#include <algorithm>
#include <cmath>

#include "project/dxf_import.h"
#include "project/mirror_closure.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// Relative tolerance of the outlines not drawn (circle, ellipse, points): their coordinates are
// the project file's own 64-bit reals.
constexpr double kRelativeTolerance = 1e-9;

bool sane(double v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxDxfCoordinate;
}

double outlines_tolerance(const std::vector<Outline> &outlines) {
    double extent = 0.0;
    for (const Outline &outline : outlines) {
        double min_x, min_y, max_x, max_y;
        outline_box(outline, &min_x, &min_y, &max_x, &max_y);
        extent = std::max({extent, std::hypot(max_x - min_x, max_y - min_y), std::fabs(min_x),
                           std::fabs(max_x), std::fabs(min_y), std::fabs(max_y)});
    }
    return std::max(kRelativeTolerance * extent, 1e-300);
}

Status ellipse_outline(const ProjectOpening &opening, double a, double b, double angle_deg,
                       const std::string &label, Outline *outline) {
    if (!sane(opening.centre_x) || !sane(opening.centre_y) || !sane(a) || !sane(b) ||
        !std::isfinite(angle_deg)) {
        return Status::error(label + ": the centre, size or angle is not finite or beyond 1e9");
    }
    if (!(a > 0.0 && b > 0.0)) return Status::error(label + ": a size is not positive");
    const double c = std::cos(angle_deg * kPi / 180.0), s = std::sin(angle_deg * kPi / 180.0);
    outline->closed = true;
    outline->pieces.push_back(
        curve_piece(opening.centre_x, opening.centre_y, a * c, a * s, -b * s, b * c, 0.0, 2 * kPi));
    return Status();
}

Status points_outline(const ProjectOpening &opening, ProjectSymmetry symmetry,
                      const std::string &label, Outline *outline) {
    double extent = 0.0;
    for (const auto &point : opening.points) {
        extent = std::max({extent, std::fabs(point[0]), std::fabs(point[1])});
    }
    const double tolerance = kRelativeTolerance * extent;
    const auto &p = opening.points;
    const size_t n = p.size();
    if (n < 2) return Status::error(label + ": fewer than two points");
    if (!opening.bulges.empty() && opening.bulges.size() != n) {
        return Status::error(label + ": " + std::to_string(opening.bulges.size()) + " bulges for " +
                             std::to_string(n) + " points");
    }
    for (size_t k = 0; k < n; ++k) {
        const double bulge = opening.bulges.empty() ? 0.0 : opening.bulges[k];
        if (!sane(p[k][0]) || !sane(p[k][1]) || !std::isfinite(bulge) ||
            std::fabs(bulge) > kMaxDxfBulge) {
            return Status::error(label + ": point " + std::to_string(k + 1) +
                                 " or its bulge is not finite or beyond its bound");
        }
    }
    const bool repeats_first = p[n - 1] == p[0];
    const size_t vertices = repeats_first ? n - 1 : n;
    // Open only when a mirror can close it: its ends on the mirror lines.
    Outline line;
    line.pieces.push_back(straight_piece(p[0][0], p[0][1], p[n - 1][0], p[n - 1][1]));
    outline->closed = repeats_first || !mirrors_close(line, symmetry, tolerance);
    const size_t pieces = outline->closed ? vertices : n - 1;
    for (size_t k = 0; k < pieces; ++k) {
        const size_t next = (k + 1) % vertices;
        const double bulge = opening.bulges.empty() ? 0.0 : opening.bulges[k];
        OutlinePiece piece = bulge_piece(p[k][0], p[k][1], p[next][0], p[next][1], bulge);
        piece.origin = "point " + std::to_string(k + 1);
        outline->pieces.push_back(piece);
    }
    return Status();
}
}  // namespace

Status opening_outlines(const ProjectOpening &opening, ProjectSymmetry symmetry,
                        OpeningOutlines *result) {
    *result = OpeningOutlines();
    result->label = "opening '" + opening.name + "'";
    Status status;
    switch (opening.source) {
        case ProjectOpening::Source::kDxf: {
            result->label += " (" + opening.dxf_path + " layer " + opening.layer + ")";
            status = import_dxf_outlines(opening.dxf_path, opening.layer, &result->outlines,
                                         &result->tolerance);
            if (!status.ok()) return Status::error(result->label + ": " + status.message());
            size_t open = 0;
            for (const Outline &outline : result->outlines) open += outline.closed ? 0 : 1;
            if (open > 0 && result->outlines.size() > 1) {
                for (const Outline &outline : result->outlines) {
                    if (outline.closed) continue;
                    return Status::error(
                        result->label + ": the outline from " + outline.pieces.front().origin +
                        " to " + outline.pieces.back().origin +
                        " is open; a layer holds closed outlines, or one open one that the "
                        "mirrors close");
                }
            }
            break;
        }
        case ProjectOpening::Source::kCircle:
            result->outlines.emplace_back();
            status = ellipse_outline(opening, opening.radius, opening.radius, 0.0, result->label,
                                     &result->outlines.back());
            break;
        case ProjectOpening::Source::kEllipse:
            result->outlines.emplace_back();
            status = ellipse_outline(opening, opening.semi_axis_a, opening.semi_axis_b,
                                     opening.angle_deg, result->label, &result->outlines.back());
            break;
        case ProjectOpening::Source::kPoints:
            result->outlines.emplace_back();
            status = points_outline(opening, symmetry, result->label, &result->outlines.back());
            break;
    }
    if (!status.ok()) return status;
    if (opening.source != ProjectOpening::Source::kDxf) {
        result->tolerance = outlines_tolerance(result->outlines);
    }
    int32_t number = 0;
    for (Outline &outline : result->outlines) {
        for (OutlinePiece &piece : outline.pieces) piece.number = number++;
    }
    return Status();
}
