// dxf_scan.cpp: the bounding pass over a DXF file's group pairs, in constant memory
#include "project/dxf_scan.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {
// Binary DXF opens with this sentinel; the reader takes ASCII DXF only.
constexpr char kBinarySentinel[] = "AutoCAD Binary DXF";

std::string trimmed(const std::string &text) {
    size_t first = 0, last = text.size();
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
    return text.substr(first, last - first);
}

bool same_name(const std::string &a, const std::string &b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k) {
        if (std::toupper(static_cast<unsigned char>(a[k])) !=
            std::toupper(static_cast<unsigned char>(b[k])))
            return false;
    }
    return true;
}

// Reads one line without its end; false at the end of the file or on an over-long line.
bool read_line(FILE *file, std::string *line, bool *too_long) {
    line->clear();
    *too_long = false;
    int c;
    while ((c = std::fgetc(file)) != EOF && c != '\n') {
        if (static_cast<int64_t>(line->size()) >= kMaxDxfLineLength) {
            *too_long = true;
            return false;
        }
        line->push_back(static_cast<char>(c));
    }
    return c != EOF || !line->empty();
}

// The entity being scanned: its kind, layer and vertex groups.
struct EntityScan {
    std::string kind, layer;
    int64_t vertices = 0;
    // LWPOLYLINE: its declared vertex count (group 90, -1 until read), the y coordinates, and
    // whether a vertex's group came before its x (libdime would write before its arrays).
    int64_t declared = -1, y_coordinates = 0;
    bool out_of_order = false;
    int64_t line = 0;
    bool in_entities = false;
};

bool is_piece_kind(const std::string &kind) {
    return kind == "LINE" || kind == "ARC" || kind == "CIRCLE" || kind == "ELLIPSE" ||
           kind == "VERTEX";
}
}  // namespace

Status scan_dxf(const std::string &path, const std::string &layer, DxfScan *scan) {
    *scan = DxfScan();
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return Status::error(path + ": cannot read the drawing: " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
        return Status::error(path + ": cannot read the drawing: not a regular file");
    }
    if (info.st_size > kMaxDxfBytes) {
        return Status::error(path + ": the drawing has " + std::to_string(info.st_size) +
                             " bytes, more than the 268435456 (256 MiB) read");
    }
    std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file) return Status::error(path + ": cannot read the drawing: " + std::strerror(errno));
    char head[sizeof(kBinarySentinel) - 1] = {};
    const size_t got = std::fread(head, 1, sizeof(head), file.get());
    if (got == sizeof(head) && std::memcmp(head, kBinarySentinel, sizeof(head)) == 0) {
        return Status::error(path + ": a binary DXF; save the drawing as ASCII DXF");
    }
    std::rewind(file.get());

    std::string code_line, value;
    bool too_long = false;
    int64_t line = 0;
    bool in_entities = false, section_name_next = false, in_section = false, ended = false;
    EntityScan entity;
    // The reader takes a POLYLINE's vertices with the polyline, whatever layer each vertex
    // names or whether it names one: they count for the layer of the POLYLINE before them.
    bool polyline_on_layer = false;
    auto finish_entity = [&]() -> Status {
        if (entity.kind == "LWPOLYLINE" && entity.vertices > kMaxLwPolylineVertices) {
            return Status::error(path + ": line " + std::to_string(entity.line) +
                                 ": LWPOLYLINE of " + std::to_string(entity.vertices) +
                                 " vertices, more than the 32767 the DXF reader takes; split it");
        }
        if (entity.kind == "LWPOLYLINE" &&
            (entity.out_of_order || entity.declared != entity.vertices ||
             entity.y_coordinates != entity.vertices)) {
            return Status::error(
                path + ": line " + std::to_string(entity.line) + ": LWPOLYLINE declares " +
                std::to_string(entity.declared) + " vertices but holds " +
                std::to_string(entity.vertices) + " x and " + std::to_string(entity.y_coordinates) +
                " y coordinates, or gives a vertex's values before its x or its count twice");
        }
        const bool on_layer = entity.in_entities && same_name(entity.layer, layer);
        if (entity.kind == "POLYLINE") polyline_on_layer = on_layer;
        if (entity.kind != "VERTEX" && entity.kind != "POLYLINE") polyline_on_layer = false;
        if (!on_layer && !(entity.kind == "VERTEX" && polyline_on_layer)) return Status();
        if (entity.kind == "LWPOLYLINE") scan->layer_pieces += entity.vertices;
        if (is_piece_kind(entity.kind)) scan->layer_pieces += 1;
        if (scan->layer_pieces > kMaxLayerPieces) {
            return Status::error(path + ": layer " + layer + ": more than " +
                                 std::to_string(kMaxLayerPieces) +
                                 " pieces (entities and polyline vertices), ten times the " +
                                 std::to_string(kMaxModelElements) + " elements rokamap takes");
        }
        return Status();
    };
    while (read_line(file.get(), &code_line, &too_long)) {
        ++line;
        if (!read_line(file.get(), &value, &too_long)) {
            if (too_long) break;
            return Status::error(path + ": line " + std::to_string(line) +
                                 ": group code without a value (the file is cut short)");
        }
        ++line;
        const std::string code_text = trimmed(code_line);
        char *end = nullptr;
        const long code = std::strtol(code_text.c_str(), &end, 10);
        if (code_text.empty() || *end != '\0' || code < -5 || code > 1071) {
            return Status::error(path + ": line " + std::to_string(line - 1) + ": '" +
                                 code_text.substr(0, 40) + "' is not a DXF group code");
        }
        if (++scan->groups > kMaxDxfGroups) {
            return Status::error(path + ": more than " + std::to_string(kMaxDxfGroups) +
                                 " groups, more than the DXF reader is given");
        }
        std::string text = trimmed(value);
        if (code == 0 || code == 2) {
            // libdime takes a name up to its first blank or control byte ("LWPOLYLINE junk" and
            // "LWPOLYLINE\0junk" are LWPOLYLINEs), so the scan does too.
            size_t end_of_name = 0;
            while (end_of_name < text.size() &&
                   static_cast<unsigned char>(text[end_of_name]) > 0x20) {
                ++end_of_name;
            }
            text.resize(end_of_name);
        }
        if (code == 0) {
            Status status = finish_entity();
            if (!status.ok()) return status;
            entity = EntityScan();
            entity.kind = text;
            entity.line = line;
            // Sections do not nest, and the drawing ends at EOF (what follows is not read).
            if (text == "SECTION" && in_section) {
                return Status::error(path + ": line " + std::to_string(line) +
                                     ": SECTION inside a section");
            }
            if (text == "SECTION") section_name_next = in_section = true;
            if (text == "ENDSEC") in_entities = in_section = false;
            if (text == "EOF") {
                ended = true;
                break;
            }
            // Polylines are checked wherever they stand: libdime reads them in blocks too.
            entity.in_entities = in_entities;
        } else if (code == 2 && section_name_next) {
            in_entities = text == "ENTITIES";
            section_name_next = false;
        } else if (code == 8) {
            entity.layer = text;
        } else if (code == 10) {
            ++entity.vertices;
        } else if (entity.kind == "LWPOLYLINE" && code == 90) {
            // libdime sizes its arrays at the count: a second count would outrun them.
            const long long declared = std::strtoll(text.c_str(), &end, 10);
            const bool valid = *end == '\0' && declared >= 0 && entity.declared == -1;
            entity.declared = valid ? declared : -2;
            entity.out_of_order |= !valid;
        } else if (entity.kind == "LWPOLYLINE" && code == 20) {
            entity.out_of_order |= ++entity.y_coordinates > entity.vertices;
        } else if (entity.kind == "LWPOLYLINE" && code >= 40 && code <= 42) {
            entity.out_of_order |= entity.vertices == 0;
        }
    }
    if (too_long) {
        return Status::error(path + ": line " + std::to_string(line + 1) + " is longer than " +
                             std::to_string(kMaxDxfLineLength) + " characters: not a DXF drawing");
    }
    if (!ended) {
        return Status::error(path + ": no EOF group: not a DXF drawing, or one cut short");
    }
    return finish_entity();
}
