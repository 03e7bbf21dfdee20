// ground_profile.cpp: the ground's profile from its points or its drawing, checked and oriented
#include "project/ground_profile.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/number_text.h"
#include "project/dxf_import.h"

namespace {
// Relative tolerance of a profile given as points: the project file's own 64-bit reals.
constexpr double kRelativeTolerance = 1e-9;
// Points a curved piece is tried at for the level and the way left to right.
constexpr int32_t kCurveSamples = 32;

// Where vertex k of the left-to-right outline lies, for a message.
using VertexPlace = std::function<std::string(size_t)>;

std::string point_text(double x, double y) {
    return "(" + real_text(x) + ", " + real_text(y) + ")";
}

// The vertices of the left-to-right outline: each piece's start, then the last piece's end.
std::vector<std::array<double, 2>> vertices_of(const Outline &outline) {
    std::vector<std::array<double, 2>> v;
    for (const OutlinePiece &piece : outline.pieces) v.push_back({piece.x0, piece.y0});
    v.push_back({outline.pieces.back().x1, outline.pieces.back().y1});
    return v;
}

// The checks of the outline, from left to right, against the level.
Status check_profile(const Outline &outline, double level, double tolerance,
                     const VertexPlace &place) {
    const std::vector<std::array<double, 2>> v = vertices_of(outline);
    const std::string on_level = "the level y = " + real_text(level);
    for (const size_t end : {size_t{0}, v.size() - 1}) {
        if (std::fabs(v[end][1] - level) > tolerance) {
            return Status::error(place(end) + ": the profile's end " +
                                 point_text(v[end][0], v[end][1]) + " is off " + on_level +
                                 "; both ends lie on it");
        }
    }
    for (size_t k = 0; k < outline.pieces.size(); ++k) {
        const OutlinePiece &piece = outline.pieces[k];
        if (piece_length(piece) <= tolerance) {
            return Status::error(place(k + 1) + ": repeats the point before it");
        }
        const int32_t samples = piece.curved ? kCurveSamples : 1;
        double last_x = piece.x0;
        for (int32_t s = 1; s <= samples; ++s) {
            double x, y;
            piece_point(piece, static_cast<double>(s) / samples, &x, &y);
            if (y > level + tolerance) {
                return Status::error(place(s == samples ? k + 1 : k) + ": the profile rises to " +
                                     point_text(x, y) + ", above " + on_level +
                                     "; a profile lies at or below it");
            }
            if (x < last_x - tolerance) {
                return Status::error(place(s == samples ? k + 1 : k) +
                                     ": the profile turns back to the left at " + point_text(x, y) +
                                     "; it runs from left to right, never overhanging");
            }
            last_x = std::max(last_x, x);
        }
        if (!piece.curved && std::fabs(piece.y0 - level) <= tolerance &&
            std::fabs(piece.y1 - level) <= tolerance) {
            return Status::error(place(k + 1) + ": the profile runs along " + on_level +
                                 ", which is the surface already; it begins where it leaves it");
        }
    }
    return Status();
}

// Puts both ends exactly on the level, so that the surface's line and the elements meet.
void put_ends_on_level(Outline *outline, double level) {
    outline->pieces.front().y0 = level;
    outline->pieces.back().y1 = level;
}

Status points_profile(const ProjectGround &ground, const std::string &file,
                      GroundProfile *profile) {
    double extent = std::fabs(ground.elevation);
    for (const auto &point : ground.points) {
        extent = std::max({extent, std::fabs(point[0]), std::fabs(point[1])});
    }
    profile->tolerance = std::max(kRelativeTolerance * extent, 1e-300);
    profile->label = "the ground's profile (ground.profile)";
    const auto &p = ground.points;
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        OutlinePiece piece = straight_piece(p[k][0], p[k][1], p[k + 1][0], p[k + 1][1]);
        piece.origin = "ground.profile[" + std::to_string(k) + "]";
        piece.number = static_cast<int32_t>(k);
        profile->outline.pieces.push_back(piece);
    }
    const VertexPlace place = [&](size_t k) {
        return file + ":" + std::to_string(ground.point_lines[k]) + ": ground.profile[" +
               std::to_string(k) + "]";
    };
    return check_profile(profile->outline, ground.elevation, profile->tolerance, place);
}

Status drawn_profile(const ProjectGround &ground, GroundProfile *profile) {
    profile->label = "the ground's profile (" + ground.dxf_path + " layer " + ground.layer + ")";
    std::vector<Outline> outlines;
    Status status =
        import_dxf_outlines(ground.dxf_path, ground.layer, &outlines, &profile->tolerance);
    if (!status.ok()) return Status::error(profile->label + ": " + status.message());
    const std::string one = "; a profile is one open polyline from the level to the level";
    if (outlines.size() != 1) {
        return Status::error(profile->label + ": " + std::to_string(outlines.size()) + " outlines" +
                             one);
    }
    if (outlines.front().closed) {
        return Status::error(profile->label + ": a closed outline (" +
                             outlines.front().pieces.front().origin + ")" + one);
    }
    profile->outline = outlines.front();
    Outline &outline = profile->outline;
    // Drawn either way: it is checked from its left end.
    if (outline.pieces.back().x1 < outline.pieces.front().x0) reverse_outline(&outline);
    int32_t number = 0;
    for (OutlinePiece &piece : outline.pieces) piece.number = number++;
    const VertexPlace place = [&](size_t k) {
        const size_t piece = std::min(k, outline.pieces.size() - 1);
        return profile->label + ": " + outline.pieces[piece].origin;
    };
    return check_profile(outline, ground.elevation, profile->tolerance, place);
}
}  // namespace

Status ground_profile(const ProjectGround &ground, const std::string &file,
                      GroundProfile *profile) {
    *profile = GroundProfile();
    if (!ground.present || ground.profile == ProjectGround::Profile::kNone) return Status();
    Status status = ground.profile == ProjectGround::Profile::kPoints
                        ? points_profile(ground, file, profile)
                        : drawn_profile(ground, profile);
    if (!status.ok()) return status;
    put_ends_on_level(&profile->outline, ground.elevation);
    reverse_outline(&profile->outline);
    return Status();
}

Status check_below_level(const Outline &outline, double elevation, const std::string &label) {
    double min_x, min_y, max_x, max_y;
    outline_box(outline, &min_x, &min_y, &max_x, &max_y);
    if (max_y < elevation) return Status();
    return Status::error(label + " reaches the ground's level y = " + real_text(elevation) +
                         " (its top at y = " + real_text(max_y) +
                         "): an opening lies wholly below the ground");
}
