// dxf_import_test.cpp: outlines read from drawings as CAD programs write them, and the refusals
// of drawings that are broken, empty or too large
#include "project/dxf_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>

#include "project/dxf_scan.h"
#include "tests/project/drawings.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Ramanujan's second approximation: within 1e-10 relative for these 2:1 ellipses.
double ellipse_perimeter(double a, double b) {
    const double h = (a - b) * (a - b) / ((a + b) * (a + b));
    return kPi * (a + b) * (1.0 + 3.0 * h / (10.0 + std::sqrt(4.0 - 3.0 * h)));
}

struct DrawnShape {
    const char *file, *layer;
    bool closed;
    // |area| (an open outline: its area term from the origin) and length of the drawn shape.
    double area, length;
};

// Writes a minimal ASCII DXF of `polylines` LWPOLYLINEs of `vertices` vertices on layer L.
void write_polylines(const std::string &path, int polylines, int vertices) {
    std::ofstream out(path);
    out << "0\nSECTION\n2\nENTITIES\n";
    for (int p = 0; p < polylines; ++p) {
        out << "0\nLWPOLYLINE\n8\nL\n90\n" << vertices << "\n70\n0\n";
        for (int k = 0; k < vertices; ++k) out << "10\n" << k << "\n20\n" << p << "\n";
    }
    out << "0\nENDSEC\n0\nEOF\n";
}

// The drawing at `path` is refused for the pieces on its layer L, before they are read.
void expect_too_many_pieces(const std::string &path) {
    std::vector<Outline> outlines;
    double tolerance;
    const Status status = import_dxf_outlines(path, "L", &outlines, &tolerance);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("layer L: more than 1000000 pieces"), std::string::npos)
        << status.message();
}
}  // namespace

TEST(DxfImport, OutlinesMatchTheDrawnShapes) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    const DrawnShape shapes[] = {
        // Horseshoe: 6 x 3 below a semicircle of radius 3 (one bulge).
        {"horseshoe.dxf", "TUNNEL", true, 18.0 + 4.5 * kPi, 12.0 + 3.0 * kPi},
        {"circle.dxf", "OPENING", true, kPi, 2.0 * kPi},
        // Seven LINEs and an ARC in random order and directions: 4 x 2 below a semicircle of 2.
        {"lines.dxf", "LOOP", true, 8.0 + 2.0 * kPi, 8.0 + 2.0 * kPi},
        // The layer name is compared as DXF does, without case.
        {"lines.dxf", "loop", true, 8.0 + 2.0 * kPi, 8.0 + 2.0 * kPi},
        {"ellipse.dxf", "CAVERN", true, 8.0 * kPi, ellipse_perimeter(4.0, 2.0)},
        {"ellipse.dxf", "HALF", true, 0.5 * kPi * 3.0 * 1.5,
         6.0 + 0.5 * ellipse_perimeter(3.0, 1.5)},
        {"two_layers.dxf", "LEFT", true, kPi, 2.0 * kPi},
        {"two_layers.dxf", "RIGHT", true, 4.0, 8.0},
        {"half.dxf", "HALF", false, 0.5 * kPi, kPi},
    };
    for (const DrawnShape &shape : shapes) {
        SCOPED_TRACE(std::string(shape.file) + " " + shape.layer);
        std::vector<Outline> outlines;
        double tolerance = 0.0;
        const Status status =
            import_dxf_outlines(drawings.path(shape.file), shape.layer, &outlines, &tolerance);
        ASSERT_TRUE(status.ok()) << status.message();
        ASSERT_EQ(outlines.size(), 1u);
        EXPECT_EQ(outlines[0].closed, shape.closed);
        // The ezdxf coordinates pass libdime's 32-bit reals: 1e-6 relative.
        EXPECT_NEAR(std::fabs(outline_area(outlines[0])), shape.area, 1e-6 * shape.area);
        EXPECT_NEAR(outline_length(outlines[0]), shape.length, 1e-6 * shape.length);
        EXPECT_GT(tolerance, 0.0);
        EXPECT_LT(tolerance, 1e-5);
        // Joined ends are equal bit for bit.
        const auto &pieces = outlines[0].pieces;
        for (size_t k = 0; k + 1 < pieces.size(); ++k) {
            EXPECT_EQ(pieces[k].x1, pieces[k + 1].x0);
            EXPECT_EQ(pieces[k].y1, pieces[k + 1].y0);
        }
        if (shape.closed) {
            EXPECT_EQ(pieces.back().x1, pieces.front().x0);
            EXPECT_EQ(pieces.back().y1, pieces.front().y0);
        }
    }
}

TEST(DxfImport, PiecesKeepTheirEntityKindAndHandle) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    DxfLayer layer;
    Status status = read_dxf_layer(drawings.path("lines.dxf"), "LOOP", &layer);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_EQ(layer.pieces.size(), 8u);
    std::set<std::string> handles;
    int lines = 0, arcs = 0;
    for (const DxfPiece &piece : layer.pieces) {
        lines += piece.kind == DxfEntityKind::kLine;
        arcs += piece.kind == DxfEntityKind::kArc;
        handles.insert(piece.handle);
        EXPECT_EQ(piece.piece.origin,
                  (piece.kind == DxfEntityKind::kLine ? "LINE " : "ARC ") + piece.handle);
    }
    EXPECT_EQ(lines, 7);
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(handles.size(), 8u);

    // The horseshoe's bulge of 1 is the semicircle through (0, 6).
    status = read_dxf_layer(drawings.path("horseshoe.dxf"), "TUNNEL", &layer);
    ASSERT_TRUE(status.ok()) << status.message();
    ASSERT_EQ(layer.pieces.size(), 4u);
    int curved = 0;
    for (const DxfPiece &piece : layer.pieces) {
        EXPECT_EQ(piece.kind, DxfEntityKind::kLwPolyline);
        EXPECT_TRUE(piece.in_closed_entity);
        if (!piece.piece.curved) continue;
        ++curved;
        double x, y;
        piece_point(piece.piece, 0.5, &x, &y);
        EXPECT_NEAR(x, 0.0, 1e-12);
        EXPECT_NEAR(y, 6.0, 1e-12);
    }
    EXPECT_EQ(curved, 1);
}

TEST(DxfImport, BadDrawingsAreRefusedNamingFileLayerAndEntity) {
    Drawings drawings;
    ASSERT_TRUE(drawings.made());
    write_polylines(drawings.path("long_polyline.dxf"), 1, 40000);
    // A vertex count that its vertices do not match: libdime would read past its arrays.
    write_text_file(drawings.path("short_polyline.dxf"),
                    "0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n8\nL\n90\n4\n10\n0\n20\n0\n"
                    "0\nENDSEC\n0\nEOF\n");
    // Control bytes in a line that is no group code: the message stays one line of text.
    write_text_file(drawings.path("control_bytes.dxf"), std::string("\x1b[2J\rx\0y\n0\nEOF\n", 15));
    const struct {
        const char *file, *layer, *message;
    } cases[] = {
        {"bad_text_only.dxf", "BAD",
         "layer BAD has no LINE, ARC, CIRCLE, ELLIPSE or polyline (it holds 1 TEXT)"},
        {"circle.dxf", "ROOF",
         "layer ROOF has no LINE, ARC, CIRCLE, ELLIPSE or polyline (the drawing's layers: "
         "OPENING)"},
        {"bad_bulge.dxf", "BAD",
         ": layer BAD: LWPOLYLINE 2F: bulge 3.40282e+38 at vertex 1 is not finite"},
        {"bad_far.dxf", "BAD",
         ": layer BAD: LINE 2F: coordinate 2e+09 is not finite or beyond 1e9"},
        {"bad_zero_loop.dxf", "BAD", ": layer BAD: LWPOLYLINE 2F: a zero-length loop"},
        {"bad_specks.dxf", "BAD",
         "layer BAD: every piece is shorter than 0.0001, the joining tolerance"},
        {"bad_branch.dxf", "BAD", "three or more ends meet near (2, 0): LINE"},
        {"bad_not_dxf.dxf", "BAD", "line 1: 'This is a note,' is not a DXF group code"},
        {"missing.dxf", "BAD", "missing.dxf: cannot read the drawing: No such file or directory"},
        {"long_polyline.dxf", "L", "LWPOLYLINE of 40000 vertices, more than the 32767"},
        {"short_polyline.dxf", "L",
         "line 6: LWPOLYLINE declares 4 vertices but holds 1 x and 1 y coordinates"},
        {"control_bytes.dxf", "L", "line 1: '\\x1B[2J\\x0Dx\\x00y' is not a DXF group code"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<Outline> outlines;
        double tolerance;
        const Status status =
            import_dxf_outlines(drawings.path(c.file), c.layer, &outlines, &tolerance);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.message().find(c.message), std::string::npos) << status.message();
        EXPECT_EQ(status.message().rfind(drawings.path(c.file), 0), 0u) << status.message();
    }
}

TEST(DxfImport, PolylineVerticesCountForThePolylinesLayerWhateverTheirOwn) {
    TempFolder folder("dxf_vertices");
    const std::string path = folder.file("vertices.dxf");
    // One POLYLINE on L of 1,000,002 vertices, all of which the reader would hold: a third of
    // them name no layer and a third another one, so only a third counted before.
    {
        std::ofstream out(path);
        out << "0\nSECTION\n2\nENTITIES\n0\nPOLYLINE\n8\nL\n66\n1\n70\n1\n";
        for (int k = 0; k < 1000002; ++k) {
            out << "0\nVERTEX\n";
            if (k % 3 == 1) out << "8\nOTHER\n";
            if (k % 3 == 2) out << "8\nL\n";
            out << "10\n" << k << "\n20\n0\n";
        }
        out << "0\nSEQEND\n0\nENDSEC\n0\nEOF\n";
    }
    expect_too_many_pieces(path);
}

TEST(DxfImport, AMillionPiecesOnTheLayerEndInAnErrorBeforeTheyAreRead) {
    TempFolder folder("dxf_million");
    const std::string path = folder.file("million.dxf");
    // 31 polylines of 32,767 vertices: 1,015,777 pieces, just past the limit.
    write_polylines(path, 31, static_cast<int>(kMaxLwPolylineVertices));
    expect_too_many_pieces(path);
}
