// dxf_import.cpp: reading one layer's outline pieces from a DXF drawing with libdime
#include "project/dxf_import.h"

#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/entities/Arc.h>
#include <dime/entities/Circle.h>
#include <dime/entities/Ellipse.h>
#include <dime/entities/LWPolyline.h>
#include <dime/entities/Line.h>
#include <dime/entities/Polyline.h>
#include <dime/entities/Vertex.h>
#include <dime/sections/EntitiesSection.h>
#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "project/dxf_scan.h"
#include "project/outline_chains.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
// A point is good to 2^-24 of its coordinates in libdime's 32-bit reals; a drawing whose
// extent that rounding reaches 1e-4 of is refused rather than meshed coarse.
constexpr double kFloatRounding = 1.0 / 16777216.0;
constexpr double kLargestRoundingOfExtent = 1e-4;
// Sweeps (radians or degrees) within this of none or a whole turn are a whole turn: the angles'
// 32-bit rounding, a few 1e-7, and far below any arc drawn on purpose.
constexpr double kFullTurnSlack = 1e-5;

// Six significant digits, for messages only: 1234567 reads 1.23457e+06.
std::string number_text(double value) {
    char text[40];
    std::snprintf(text, sizeof(text), "%.6g", value);
    return text;
}

// The state the read functions share while one layer is read. read_dxf_layer sets kind, handle and
// origin before each entity; add() stamps them on every piece and error() names the entity by
// them, so they must be current before read_entity runs. `result` is borrowed and must outlive the
// reader.
struct Reader {
    std::string path, layer;
    DxfLayer *result;
    std::string origin;  // the entity being read
    DxfEntityKind kind;
    std::string handle;
    // The number for the next closed entity. Numbers run 0, 1, 2 in reading order without gaps,
    // and import_dxf_outlines uses them as indices.
    int32_t closed_entities = 0;

    Status error(const std::string &what) const {
        return Status::error(path + ": layer " + layer + ": " + origin + ": " + what);
    }
    // Applied to coordinates before they go into a piece, so that no NaN or infinity reaches the
    // geometry. It bounds the magnitude only: a negative radius passes and is caught in
    // add_circular.
    Status check(double value, const char *what) const {
        if (std::isfinite(value) && std::fabs(value) <= kMaxDxfCoordinate) return Status();
        return error(std::string(what) + " " + number_text(value) + " is not finite or beyond 1e9");
    }
    // `entity` is the closed entity's number, or -1 for a piece that is still to be joined with
    // others.
    void add(OutlinePiece piece, bool closed, int32_t entity) {
        piece.origin = origin;
        result->pieces.push_back({piece, kind, handle, closed, entity});
    }
};

// Object coordinates to world: an extrusion of -z mirrors x (the DXF arbitrary axis rule).
void mirror_ocs(OutlinePiece *piece, double sense) {
    // A curve is held by its centre and two axis vectors, so negating the x of both axes reverses
    // its sense of travel while its parameter limits stay as they are.
    if (sense > 0.0) return;
    piece->x0 = -piece->x0, piece->x1 = -piece->x1;
    piece->cx = -piece->cx, piece->ux = -piece->ux, piece->vx = -piece->vx;
}

// Accepts +z or -z within 1e-6 in each component, without normalising: a direction (0, 0, 2) is
// refused. `sense` is written only on success, so callers must test the status before using it.
Status plane_sense(const Reader &reader, const dimeExtrusionEntity *entity, double *sense) {
    const dimeVec3f &n = entity->getExtrusionDir();
    if (std::fabs(n.x) <= 1e-6 && std::fabs(n.y) <= 1e-6 && std::fabs(std::fabs(n.z) - 1) <= 1e-6) {
        *sense = n.z > 0 ? 1.0 : -1.0;
        return Status();
    }
    return reader.error("not drawn in the x-y plane (extrusion direction " + number_text(n.x) +
                        ", " + number_text(n.y) + ", " + number_text(n.z) + ")");
}

// Vertices (x[k], y[k]) with bulges b[k] to the next; closed adds the piece back to the first.
Status add_polyline(Reader *reader, const std::vector<double> &x, const std::vector<double> &y,
                    const std::vector<double> &b, bool closed, double sense) {
    // x, y and b must have equal lengths. All vertices are checked before the first piece is
    // added, so a bad one leaves nothing of this polyline in the result.
    const size_t n = x.size();
    for (size_t k = 0; k < n; ++k) {
        Status s = reader->check(x[k], "x");
        if (s.ok()) s = reader->check(y[k], "y");
        if (!s.ok()) return s;
        if (!std::isfinite(b[k]) || std::fabs(b[k]) > kMaxDxfBulge) {
            return reader->error("bulge " + number_text(b[k]) + " at vertex " +
                                 std::to_string(k + 1) + " is not finite or beyond 1e4");
        }
    }
    if (closed && n < 2) return reader->error("a zero-length loop (one vertex)");
    // Taken once for the whole polyline, after the checks, so that its pieces share one number and
    // a refused polyline uses none up.
    const int32_t entity = closed ? reader->closed_entities++ : -1;
    // Four vertices give four pieces when closed and three when open. With no vertices n - 1 wraps
    // round to a huge value, which is why the loop also tests n > 0.
    const size_t pieces = closed ? n : n - 1;
    for (size_t k = 0; k < pieces && n > 0; ++k) {
        // The wrap to vertex 0 is reached only by the last piece of a closed polyline; in an open
        // one k + 1 stays below n.
        const size_t next = (k + 1) % n;
        // An open polyline's last bulge is checked above but shapes nothing. The piece is built in
        // object coordinates first and mirrored afterwards, so the bulge keeps its drawn meaning.
        OutlinePiece piece = bulge_piece(x[k], y[k], x[next], y[next], b[k]);
        mirror_ocs(&piece, sense);
        reader->add(piece, closed, entity);
    }
    return Status();
}

Status read_lwpolyline(Reader *reader, dimeLWPolyline *line) {
    double sense;
    Status s = plane_sense(*reader, line, &sense);
    if (!s.ok()) return s;
    // The scan matched the vertex count to the vertices; a count without them leaves none.
    const bool has_vertices = line->getXCoords() && line->getYCoords();
    // The count alone is not enough to index the arrays, so without both of them the polyline is
    // taken as empty.
    const int n = has_vertices ? std::max(line->getNumVertices(), 0) : 0;
    std::vector<double> x(n), y(n), b(n, 0.0);
    for (int k = 0; k < n; ++k) {
        x[k] = line->getXCoords()[k];
        y[k] = line->getYCoords()[k];
        // The bulge array is optional; without it every piece is straight.
        if (line->getBulges()) b[k] = line->getBulges()[k];
    }
    // Bit 1 of the flags marks a closed polyline.
    return add_polyline(reader, x, y, b, (line->getFlags() & 1) != 0, sense);
}

Status read_polyline(Reader *reader, dimePolyline *line) {
    // Meshes share the POLYLINE entity with outlines, but their vertices do not form one path.
    if (line->getFlags() & (dimePolyline::IS_POLYMESH_3D | dimePolyline::IS_POLYFACE_MESH)) {
        return reader->error("a polygon mesh, not an outline");
    }
    double sense = 1.0;
    // The vertices of a 3D polyline are in world coordinates already, so the extrusion direction
    // does not apply and sense stays 1. Their z is dropped.
    if (!(line->getFlags() & dimePolyline::IS_POLYLINE_3D)) {
        Status s = plane_sense(*reader, line, &sense);
        if (!s.ok()) return s;
    }
    const int n = std::max(line->getNumCoordVertices(), 0);
    std::vector<double> x(n), y(n), b(n, 0.0);
    for (int k = 0; k < n; ++k) {
        dimeVertex *vertex = line->getCoordVertex(k);
        if (!vertex) return reader->error("vertex " + std::to_string(k + 1) + " is missing");
        x[k] = vertex->getCoords().x;
        y[k] = vertex->getCoords().y;
        dimeParam bulge;
        // Group 42 is the vertex's bulge; a vertex without it keeps 0, a straight piece.
        if (vertex->getRecord(42, bulge)) b[k] = bulge.double_data;
    }
    return add_polyline(reader, x, y, b, (line->getFlags() & dimePolyline::CLOSED) != 0, sense);
}

// A circle or an arc in the object's plane: centre, radius, start and sweep in radians.
Status add_circular(Reader *reader, const dimeExtrusionEntity *entity, const dimeVec3f &centre,
                    double radius, double start, double sweep) {
    // Shared by ARC and CIRCLE. The checks chain on s, so the first failure is the one reported.
    double sense;
    Status s = plane_sense(*reader, entity, &sense);
    if (s.ok()) s = reader->check(centre.x, "centre x");
    if (s.ok()) s = reader->check(centre.y, "centre y");
    if (s.ok()) s = reader->check(radius, "radius");
    if (!s.ok()) return s;
    if (radius == 0.0) return reader->error("a zero-length loop (radius 0)");
    // check() has already ruled out NaN, and zero has its own message, so this catches negative
    // radii.
    if (!(radius > 0.0)) return reader->error("radius " + number_text(radius) + " is not positive");
    // u runs from the centre to the start point and v is u turned a quarter anticlockwise, so the
    // parameter goes from 0 to sweep. With radius 2 and start pi/2, u = (0, 2) and v = (-2, 0): a
    // quarter turn ends at angle pi, left of the centre.
    const double ux = radius * std::cos(start), uy = radius * std::sin(start);
    OutlinePiece piece = curve_piece(centre.x, centre.y, ux, uy, -uy, ux, 0.0, sweep);
    mirror_ocs(&piece, sense);
    // The exact comparison holds because callers pass 2.0 * kPi itself for a whole turn; a sweep
    // merely close to it would make an open piece.
    const bool closed = sweep == 2.0 * kPi;
    reader->add(piece, closed, closed ? reader->closed_entities++ : -1);
    return Status();
}

// An ELLIPSE gives its centre and major axis in world coordinates, unlike ARC and CIRCLE, so
// mirror_ocs must not be applied. The extrusion direction only settles to which side the minor
// axis points.
Status read_ellipse(Reader *reader, dimeEllipse *ellipse) {
    double sense;
    Status s = plane_sense(*reader, ellipse, &sense);
    const dimeVec3f &c = ellipse->getCenter(), &u = ellipse->getMajorAxisEndpoint();
    const double ratio = ellipse->getMinorMajorRatio();
    double t0 = ellipse->getStartParam(), t1 = ellipse->getEndParam();
    if (s.ok()) s = reader->check(c.x, "centre x");
    if (s.ok()) s = reader->check(c.y, "centre y");
    if (s.ok()) s = reader->check(u.x, "major axis x");
    if (s.ok()) s = reader->check(u.y, "major axis y");
    if (s.ok()) s = reader->check(t0, "start parameter");
    if (s.ok()) s = reader->check(t1, "end parameter");
    if (!s.ok()) return s;
    // Written as a negation so that a NaN ratio is refused too. A zero major axis would leave the
    // curve without a direction or size.
    if (!(ratio > 0.0 && ratio <= 1.0) || std::hypot(u.x, u.y) == 0.0) {
        return reader->error("axis ratio " + number_text(ratio) +
                             " not in (0, 1] or no major axis");
    }
    // Parameters are brought within one turn before subtracting. From 3 pi/2 to pi/2 the
    // difference is -pi, and adding a turn gives a sweep of pi: the arc runs anticlockwise through
    // parameter 2 pi.
    t0 = std::fmod(t0, 2.0 * kPi);
    double sweep = std::fmod(t1 - t0, 2.0 * kPi);
    if (sweep < 0.0) sweep += 2.0 * kPi;
    // Parameters come in 32-bit reals: 0 to 2 pi may read as a sweep of a few 1e-7.
    if (sweep <= kFullTurnSlack || sweep >= 2.0 * kPi - kFullTurnSlack) sweep = 2.0 * kPi;
    // The minor axis: the extrusion direction crossed with the major axis, times the ratio.
    const double vx = -sense * ratio * u.y, vy = sense * ratio * u.x;
    // For sense -1, u = (2, 0) and ratio 0.5, v is (0, -1), so rising parameters run clockwise.
    // Unlike a circular piece, this one starts at t0, because u is the major axis and not the
    // start point.
    OutlinePiece piece = curve_piece(c.x, c.y, u.x, u.y, vx, vy, t0, t0 + sweep);
    const bool closed = sweep == 2.0 * kPi;
    reader->add(piece, closed, closed ? reader->closed_entities++ : -1);
    return Status();
}

// Handles the types kind_of accepts, and the two switches must stay in step: a type added there
// alone would fall to the default and be passed over without an error.
Status read_entity(Reader *reader, dimeEntity *entity) {
    switch (entity->typeId()) {
        case dimeBase::dimeLineType: {
            auto *line = static_cast<dimeLine *>(entity);
            // LINE ends are in world coordinates, so no extrusion is looked at; z is dropped.
            const dimeVec3f &a = line->getCoords(0), &b = line->getCoords(1);
            for (double v : {a.x, a.y, b.x, b.y}) {
                Status s = reader->check(v, "coordinate");
                if (!s.ok()) return s;
            }
            reader->add(straight_piece(a.x, a.y, b.x, b.y), false, -1);
            return Status();
        }
        case dimeBase::dimeArcType: {
            auto *arc = static_cast<dimeArc *>(entity);
            dimeVec3f centre;
            arc->getCenter(centre);
            const double start = arc->getStartAngle(), end = arc->getEndAngle();
            // Infinite angles must be stopped here, since fmod would turn them into NaN and the
            // comparisons below would let that through.
            if (!std::isfinite(start) || !std::isfinite(end))
                return reader->error("angle not finite");
            // Angles are in degrees, anticlockwise from start to end. From 350 to 10 the
            // difference is -340, and adding a turn gives 20. Equal angles give 0, which the next
            // lines take as a whole circle.
            double sweep = std::fmod(end - start, 360.0);
            if (sweep < 0.0) sweep += 360.0;
            if (sweep <= kFullTurnSlack || sweep >= 360.0 - kFullTurnSlack) sweep = 360.0;
            // A whole turn is passed as 2.0 * kPi itself instead of being converted, because
            // add_circular recognises a closed curve by exact equality.
            return add_circular(reader, arc, centre, arc->getRadius(),
                                std::fmod(start, 360.0) * kPi / 180.0,
                                sweep == 360.0 ? 2.0 * kPi : sweep * kPi / 180.0);
        }
        case dimeBase::dimeCircleType: {
            auto *circle = static_cast<dimeCircle *>(entity);
            return add_circular(reader, circle, circle->getCenter(), circle->getRadius(), 0.0,
                                2.0 * kPi);
        }
        case dimeBase::dimeEllipseType:
            return read_ellipse(reader, static_cast<dimeEllipse *>(entity));
        case dimeBase::dimeLWPolylineType:
            return read_lwpolyline(reader, static_cast<dimeLWPolyline *>(entity));
        case dimeBase::dimePolylineType:
            return read_polyline(reader, static_cast<dimePolyline *>(entity));
        default:
            return Status();
    }
}

// Doubles as the filter for what can be an outline: on false, `kind` is untouched and
// read_dxf_layer counts the entity for its message.
bool kind_of(int type, DxfEntityKind *kind) {
    switch (type) {
        case dimeBase::dimeLineType:
            *kind = DxfEntityKind::kLine;
            return true;
        case dimeBase::dimeArcType:
            *kind = DxfEntityKind::kArc;
            return true;
        case dimeBase::dimeCircleType:
            *kind = DxfEntityKind::kCircle;
            return true;
        case dimeBase::dimeEllipseType:
            *kind = DxfEntityKind::kEllipse;
            return true;
        case dimeBase::dimeLWPolylineType:
            *kind = DxfEntityKind::kLwPolyline;
            return true;
        case dimeBase::dimePolylineType:
            *kind = DxfEntityKind::kPolyline;
            return true;
        default:
            return false;
    }
}

// "(it holds 2 TEXT, 1 INSERT)" or "(the drawing's layers: 0, WALLS)".
std::string what_else(const std::map<std::string, int> &others,
                      const std::set<std::string> &layers) {
    // An empty text marks the first entry, which gets the opening words; later ones get a comma.
    // Unsupported entities on the layer take precedence, as they show that the layer name was
    // right; the list of layers helps when it matched nothing.
    std::string text;
    if (!others.empty()) {
        for (const auto &other : others) {
            text += (text.empty() ? " (it holds " : ", ") + std::to_string(other.second) + " " +
                    other.first;
        }
        return text + ")";
    }
    for (const std::string &name : layers)
        text += (text.empty() ? " (the drawing's layers: " : ", ") + name;
    return text.empty() ? " (the drawing has no entities)" : text + ")";
}
}  // namespace

// The largest of three bounds. With extent 10 and coordinates up to 10, 1e-6 * 10 = 1e-5 decides;
// with coordinates up to 100, four roundings come to about 2.4e-5 and take over, since ends drawn
// as equal may differ by that much. The last term keeps the tolerance above zero.
double dxf_tolerance(double extent, double largest_coordinate) {
    return std::max({1e-6 * extent, 4.0 * kFloatRounding * largest_coordinate, 1e-12});
}

// `result` is emptied at the start, and after an error it may hold the pieces read up to then, so
// it is to be used only on success.
Status read_dxf_layer(const std::string &path, const std::string &layer, DxfLayer *result) {
    *result = DxfLayer();
    DxfScan scan;
    // Must come before libdime reads the file: read_lwpolyline relies on the scan having matched
    // vertex counts to vertices.
    Status status = scan_dxf(path, layer, &scan);
    if (!status.ok()) return status;
    dimeInput input;
    if (!input.setFile(path.c_str())) return Status::error(path + ": cannot read the drawing");
    // Without libdime's memory handler, which places objects off their alignment. libdime
    // 0.20111205 then leaks three small arrays of each LWPOLYLINE it reads (4 bytes a vertex
    // each), bounded by the drawing's size.
    dimeModel model;
    if (!model.read(&input)) {
        return Status::error(path + ": not a DXF drawing the reader understands (near byte " +
                             std::to_string(input.getFilePosition()) + ")");
    }
    // Null when the drawing has no such section; the loop below then does nothing and the empty
    // result is reported.
    auto *entities = static_cast<dimeEntitiesSection *>(model.findSection("ENTITIES"));
    Reader reader{path, layer, result, "", DxfEntityKind::kLine, "", 0};
    std::map<std::string, int> others;
    std::set<std::string> layers;
    for (int k = 0; entities && k < entities->getNumEntities(); ++k) {
        dimeEntity *entity = entities->getEntity(k);
        const char *name = entity ? entity->getLayerName() : nullptr;
        if (!name) continue;
        // At most 12 names are kept, so the message stays short for drawings with many layers.
        if (layers.size() < 12) layers.insert(name);
        // Layer names are compared without regard to case, so "walls" finds WALLS.
        if (strcasecmp(name, layer.c_str()) != 0) continue;
        // An unsupported entity is counted, not refused: text or dimensions may share the layer
        // with the outline.
        if (!kind_of(entity->typeId(), &reader.kind)) {
            ++others[entity->getEntityName()];
            continue;
        }
        dimeParam handle;
        // Group 5 is the entity's handle. Without one, the entity is named by its place in the
        // section, counted from 1, so that messages can still point to it.
        const bool has_handle = entity->getRecord(5, handle) && handle.string_data;
        reader.handle = has_handle ? handle.string_data : "#" + std::to_string(k + 1);
        reader.origin = std::string(entity->getEntityName()) + " " + reader.handle;
        status = read_entity(&reader, entity);
        // One unreadable entity fails the whole layer, as leaving it out would change the outline.
        if (!status.ok()) return status;
    }
    if (result->pieces.empty()) {
        return Status::error(path + ": layer " + layer +
                             " has no LINE, ARC, CIRCLE, ELLIPSE or polyline" +
                             what_else(others, layers));
    }
    // Extent and largest coordinate are taken over all the pieces together, so one tolerance
    // serves the whole layer.
    Outline all;
    for (const DxfPiece &piece : result->pieces) all.pieces.push_back(piece.piece);
    double min_x, min_y, max_x, max_y;
    outline_box(all, &min_x, &min_y, &max_x, &max_y);
    const double extent = std::hypot(max_x - min_x, max_y - min_y);
    const double largest =
        std::max({std::fabs(min_x), std::fabs(max_x), std::fabs(min_y), std::fabs(max_y)});
    // Refuses coordinates above about 1678 times the extent. At 1e6 for a drawing 100 across, the
    // rounding is about 0.06 and the limit 0.01. A drawing of no extent passes here and is left to
    // the length checks in import_dxf_outlines.
    if (kFloatRounding * largest > kLargestRoundingOfExtent * extent && extent > 0.0) {
        return Status::error(path + ": layer " + layer + ": coordinates up to " +
                             number_text(largest) + " for a drawing " + number_text(extent) +
                             " across: the reader's 32-bit reals would round them by more than "
                             "1e-4 of it; move the drawing near the origin");
    }
    result->tolerance = dxf_tolerance(extent, largest);
    return Status();
}

// Appends to `outlines` without clearing it: closed entities first, in drawing order, then what
// join_pieces makes of the rest. An error can leave outlines already appended.
Status import_dxf_outlines(const std::string &path, const std::string &layer,
                           std::vector<Outline> *outlines, double *tolerance) {
    DxfLayer drawn;
    Status status = read_dxf_layer(path, layer, &drawn);
    if (!status.ok()) return status;
    *tolerance = drawn.tolerance;
    const double tol = drawn.tolerance;
    std::vector<OutlinePiece> loose;
    std::vector<Outline> closed;
    for (const DxfPiece &drawn_piece : drawn.pieces) {
        const OutlinePiece &piece = drawn_piece.piece;
        const double length = piece_length(piece);
        // Pieces of open entities go to the joining step. One no longer than the tolerance is
        // dropped, since its two ends could not be told apart there.
        if (!drawn_piece.in_closed_entity) {
            if (length > tol) loose.push_back(piece);
            continue;
        }
        // Numbers arrive in order and without gaps, so one new outline at a time is enough. This
        // comes before the length test so that an entity with nothing but short pieces keeps its
        // place and is reported below.
        if (static_cast<int32_t>(closed.size()) <= drawn_piece.entity) closed.emplace_back();
        Outline &outline = closed[drawn_piece.entity];
        outline.closed = true;
        // A closed polyline's repeated vertices give pieces of no length.
        if (length > tol) outline.pieces.push_back(piece);
    }
    for (size_t k = 0; k < closed.size(); ++k) {
        Outline &outline = closed[k];
        if (outline.pieces.empty() || outline_length(outline) <= tol) {
            std::string origin;
            // The name is looked up among the drawn pieces because the outline itself may have
            // none left.
            for (const DxfPiece &piece : drawn.pieces) {
                if (piece.entity == static_cast<int32_t>(k)) origin = piece.piece.origin;
            }
            return Status::error(path + ": layer " + layer + ": " + origin +
                                 ": a zero-length loop");
        }
        // Left-out pieces leave their neighbours' ends apart by less than the tolerance.
        for (size_t p = 0; p < outline.pieces.size(); ++p) {
            // Moves each start onto the end before it, the last piece wrapping round to the first,
            // so neighbours share identical coordinates. A full circle is its own neighbour: its
            // start takes the value of its end, which removes the rounding of sin and cos between
            // them.
            OutlinePiece &next = outline.pieces[(p + 1) % outline.pieces.size()];
            next.x0 = outline.pieces[p].x1;
            next.y0 = outline.pieces[p].y1;
        }
        outlines->push_back(std::move(outline));
    }
    if (loose.empty() && outlines->empty()) {
        return Status::error(path + ": layer " + layer + ": every piece is shorter than " +
                             number_text(tol) + ", the joining tolerance");
    }
    // Closed entities are kept out of this step, so a loose line that ends on one is not joined to
    // it.
    status = join_pieces(loose, tol, outlines);
    if (!status.ok()) return Status::error(path + ": layer " + layer + ": " + status.message());
    // Loops that came out of the joining have not been measured yet; those from closed entities
    // passed the same test above.
    for (const Outline &outline : *outlines) {
        if (outline.closed && outline_length(outline) <= tol) {
            return Status::error(path + ": layer " + layer + ": " + outline.pieces.front().origin +
                                 ": a zero-length loop");
        }
    }
    return Status();
}
