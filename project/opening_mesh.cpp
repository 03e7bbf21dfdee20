// opening_mesh.cpp: orienting, dividing and checking the openings' outlines
#include "project/opening_mesh.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/boundary_model.h"
#include "project/crossing_check.h"
#include "project/element_division.h"
#include "project/ground_profile.h"
#include "project/mirror_closure.h"
#include "project/model_limits.h"
#include "project/opening_outline.h"

namespace {
std::string number_text(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// A count of elements, whole while it is one a mesh could have.
std::string element_count_text(double count) {
    return count < 1e15 ? std::to_string(static_cast<int64_t>(std::ceil(count)))
                        : number_text(count);
}

constexpr double kPi = 3.14159265358979323846;

std::string near_text(double x, double y) {
    return "near (" + number_text(x) + ", " + number_text(y) + ")";
}

// Closes (or checks) and orients one outline: clockwise, alone or with its images.
Status orient_outline(Outline *outline, ProjectSymmetry symmetry, double tolerance,
                      const std::string &label) {
    const std::string &origin = outline->pieces.front().origin;
    const std::string at = origin.empty() ? "" : " (" + origin + ")";
    const double length = outline_length(*outline);
    if (length <= tolerance) return Status::error(label + ": a zero-length loop" + at);
    if (!outline->closed) {
        Status status = close_by_mirrors(outline, symmetry, tolerance, label);
        if (!status.ok()) return status;
    }
    // Closed: the area. Open: the area term from the origin, which the images' terms repeat
    // with the same sign, since a mirror and the reversal of the way each flip it.
    const double area = outline_area(*outline);
    if (std::fabs(area) <= tolerance * length) {
        return Status::error(label + ": the outline" + at + " encloses no area");
    }
    if (area > 0.0) reverse_outline(outline);
    return Status();
}

double turn_degrees(double ax, double ay, double bx, double by) {
    return std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by)) * 180.0 / kPi;
}

// Corner flags of each piece: the outline turns by more than kCornerDegrees at its ends.
std::vector<PieceGrading> corners_of(const Outline &outline, ProjectSymmetry symmetry,
                                     bool grading) {
    const size_t n = outline.pieces.size();
    std::vector<PieceGrading> corners(n);
    if (!grading) return corners;
    for (size_t k = 0; k + 1 < n || (outline.closed && k < n); ++k) {
        const size_t next = (k + 1) % n;
        double ax, ay, bx, by;
        piece_direction(outline.pieces[k], 1.0, &ax, &ay);
        piece_direction(outline.pieces[next], 0.0, &bx, &by);
        const bool corner = turn_degrees(ax, ay, bx, by) > kCornerDegrees;
        corners[k].at_end = corners[next].at_start = corner;
    }
    if (!outline.closed) {
        double ax, ay, bx, by;
        piece_direction(outline.pieces.back(), 1.0, &ax, &ay);
        mirror_continuation(outline, symmetry, true, &bx, &by);
        corners[n - 1].at_end = turn_degrees(ax, ay, bx, by) > kCornerDegrees;
        mirror_continuation(outline, symmetry, false, &ax, &ay);
        piece_direction(outline.pieces.front(), 0.0, &bx, &by);
        corners[0].at_start = turn_degrees(ax, ay, bx, by) > kCornerDegrees;
    }
    return corners;
}

// Everything the checks' messages name: each loop's opening, and each element's piece origin.
struct MeshLoops {
    std::vector<OpeningOutlines> openings;
    std::vector<int32_t> opening_of_loop;
    std::vector<std::vector<PieceGrading>> corners;  // per loop
    std::vector<const Outline *> outline_of_loop;
    std::vector<int32_t> loop_of_element;
    // The opening that is the ground's profile; -1 without one.
    int32_t profile_opening = -1;
};

std::string element_origin(const MeshLoops &loops, const OpeningElements &mesh, int32_t element) {
    const int32_t loop = loops.loop_of_element[element];
    for (const OutlinePiece &piece : loops.outline_of_loop[loop]->pieces) {
        if (piece.number == mesh.elements[element].piece) return piece.origin;
    }
    return "";
}

Status meeting_error(const MeshLoops &loops, const OpeningElements &mesh,
                     const std::vector<CheckSegment> &segments, const SegmentMeeting &meeting) {
    const CheckSegment &a = segments[meeting.first], &b = segments[meeting.second];
    std::string origins;
    for (const std::string &origin :
         {element_origin(loops, mesh, a.element), element_origin(loops, mesh, b.element)}) {
        if (!origin.empty() && origins.find(origin) == std::string::npos) {
            origins += (origins.empty() ? " (" : ", ") + origin;
        }
    }
    if (!origins.empty()) origins += ")";
    const std::string where = near_text(meeting.x, meeting.y) + origins;
    const int32_t opening_a = loops.opening_of_loop[a.loop],
                  opening_b = loops.opening_of_loop[b.loop];
    const std::string &label_a = loops.openings[opening_a].label;
    if (a.loop == b.loop && a.image == b.image) {
        return Status::error(label_a + ": the outline crosses or touches itself " + where);
    }
    if (a.loop == b.loop) {
        return Status::error(label_a + ": the outline crosses its mirror image " + where +
                             "; an opening the mirror lines cut is drawn as its open part on "
                             "one side, ending on them");
    }
    if (opening_a == opening_b) {
        return Status::error(label_a + ": two of its outlines cross or touch " + where);
    }
    return Status::error(label_a + " crosses or touches " + loops.openings[opening_b].label +
                         (a.image != b.image ? " (a mirror image of it)" : "") + " " + where);
}

Status check_meshes(const MeshLoops &loops, const OpeningElements &mesh, ProjectSymmetry symmetry) {
    const std::vector<ImageSign> images = symmetry_images_of(symmetry);
    std::vector<CheckSegment> segments;
    segments.reserve(mesh.elements.size() * images.size());
    for (int32_t image = 0; image < static_cast<int32_t>(images.size()); ++image) {
        const double sx = images[image].x_sign, sy = images[image].y_sign;
        for (int32_t k = 0; k < static_cast<int32_t>(mesh.elements.size()); ++k) {
            const MeshElement &e = mesh.elements[k];
            segments.push_back(
                {sx * e.x1, sy * e.y1, sx * e.x2, sy * e.y2, loops.loop_of_element[k], image, k});
        }
    }
    SegmentMeeting meeting;
    if (find_crossing(segments, &meeting)) return meeting_error(loops, mesh, segments, meeting);
    std::vector<std::array<double, 2>> test_points(loops.opening_of_loop.size());
    for (int32_t k = static_cast<int32_t>(mesh.elements.size()) - 1; k >= 0; --k) {
        const MeshElement &e = mesh.elements[k];
        test_points[loops.loop_of_element[k]] = {0.5 * (e.x1 + e.x2), 0.5 * (e.y1 + e.y2)};
    }
    int32_t inner, outer;
    if (find_nesting(segments, test_points, &inner, &outer)) {
        const std::string &label = loops.openings[loops.opening_of_loop[inner]].label;
        if (loops.opening_of_loop[inner] == loops.opening_of_loop[outer]) {
            return Status::error(label + ": one of its outlines lies inside another");
        }
        const int32_t around = loops.opening_of_loop[outer];
        if (around == loops.profile_opening) {
            return Status::error(label + " lies above " + loops.openings[around].label +
                                 ", in the open air: an opening lies below the ground");
        }
        return Status::error(label + " lies inside " + loops.openings[around].label);
    }
    return Status();
}

// The ground's profile as the last of the loops' openings: its outline runs from the level
// back onto the level, which goes on beyond both ends, so its ends are corners where it turns
// from the level.
Status add_profile(const Project &project, MeshLoops *loops) {
    GroundProfile profile;
    Status status = ground_profile(project.ground, project.path, &profile);
    if (!status.ok() || profile.outline.pieces.empty()) return status;
    OpeningOutlines &opening = loops->openings.back();
    opening.label = profile.label;
    opening.tolerance = profile.tolerance;
    opening.outlines.push_back(std::move(profile.outline));
    return Status();
}

std::vector<PieceGrading> profile_corners(const Outline &outline, bool grading) {
    // Taken as a loop through a piece of the level beyond the left end, which runs on towards -x
    // as the profile runs, and comes in from +x at the right end.
    Outline closed = outline;
    closed.closed = true;
    const OutlinePiece &last = outline.pieces.back();
    closed.pieces.push_back(straight_piece(last.x1, last.y1, last.x1 - 1.0, last.y1));
    std::vector<PieceGrading> corners = corners_of(closed, ProjectSymmetry::kNone, grading);
    corners.pop_back();
    return corners;
}
}  // namespace

Status mesh_openings(const Project &project, OpeningElements *mesh) {
    *mesh = OpeningElements();
    const double h = project.mesh.element_length;
    const ProjectSymmetry symmetry = project.mesh.symmetry;
    if (!(std::isfinite(h) && h > 0.0)) {
        return Status::error("mesh element_length " + number_text(h) + " is not positive");
    }
    MeshLoops loops;
    const bool profiled =
        project.ground.present && project.ground.profile != ProjectGround::Profile::kNone;
    loops.openings.resize(project.openings.size() + (profiled ? 1 : 0));
    if (profiled) {
        loops.profile_opening = static_cast<int32_t>(project.openings.size());
        Status status = add_profile(project, &loops);
        if (!status.ok()) return status;
    }
    double total = 0.0;
    for (size_t o = 0; o < loops.openings.size(); ++o) {
        OpeningOutlines &opening = loops.openings[o];
        const bool profile = o == project.openings.size();
        Status status =
            profile ? Status() : opening_outlines(project.openings[o], symmetry, &opening);
        if (!status.ok()) return status;
        double count = 0.0;
        for (Outline &outline : opening.outlines) {
            if (profile) {
                loops.corners.push_back(profile_corners(outline, project.mesh.grading));
            } else {
                status = orient_outline(&outline, symmetry, opening.tolerance, opening.label);
                if (status.ok() && project.ground.present) {
                    status = check_below_level(outline, project.ground.elevation, opening.label);
                }
                if (!status.ok()) return status;
                loops.corners.push_back(corners_of(outline, symmetry, project.mesh.grading));
            }
            for (size_t p = 0; p < outline.pieces.size(); ++p) {
                count += piece_element_count(outline.pieces[p], piece_length(outline.pieces[p]), h,
                                             loops.corners.back()[p]);
            }
        }
        if (count > kMaxModelElements) {
            return Status::error(opening.label + ": element_length " + number_text(h) +
                                 " would give " + element_count_text(count) +
                                 " elements, more than the " + std::to_string(kMaxModelElements) +
                                 " rokamap takes");
        }
        total += count;
        for (const Outline &outline : opening.outlines) {
            loops.opening_of_loop.push_back(static_cast<int32_t>(o));
            loops.outline_of_loop.push_back(&outline);
        }
        mesh->piece_counts.resize(o + 1);
        for (const Outline &outline : opening.outlines) {
            mesh->piece_counts[o] += static_cast<int32_t>(outline.pieces.size());
        }
    }
    if (total > kMaxModelElements) {
        return Status::error("the openings would have " + element_count_text(total) +
                             " elements at element_length " + number_text(h) + ", more than the " +
                             std::to_string(kMaxModelElements) + " rokamap takes");
    }
    std::vector<double> x, y;
    for (size_t loop = 0; loop < loops.outline_of_loop.size(); ++loop) {
        const Outline &outline = *loops.outline_of_loop[loop];
        for (size_t p = 0; p < outline.pieces.size(); ++p) {
            const OutlinePiece &piece = outline.pieces[p];
            const double length = piece_length(piece);
            const PieceGrading grading = loops.corners[loop][p];
            const int32_t count =
                static_cast<int32_t>(piece_element_count(piece, length, h, grading));
            x.clear();
            y.clear();
            divide_piece(piece, length, h, grading, count, &x, &y);
            for (int32_t k = 0; k < count; ++k) {
                mesh->elements.push_back(
                    {x[k], y[k], x[k + 1], y[k + 1], loops.opening_of_loop[loop], piece.number});
                loops.loop_of_element.push_back(static_cast<int32_t>(loop));
            }
        }
    }
    return check_meshes(loops, *mesh, symmetry);
}

std::vector<ImageSign> symmetry_images_of(ProjectSymmetry symmetry) {
    switch (symmetry) {
        case ProjectSymmetry::kXAxis:
            return symmetry_images(1, 0);
        case ProjectSymmetry::kYAxis:
            return symmetry_images(0, 1);
        case ProjectSymmetry::kBoth:
            return symmetry_images(1, 1);
        case ProjectSymmetry::kHalfTurn:
            return symmetry_images(1, -1);
        default:
            return symmetry_images(0, 0);
    }
}
