// vtk_output.cpp: the VTK scene as legacy .vtk text and as XML PolyData (.vtp), both ASCII
#include "common/number_text.h"
#include "rokaexport/export_formats.h"
#include "rokaexport/vtk_scene.h"

namespace {
constexpr const char *kTitle = "rokaexport: result points and boundary";

// Values separated by blanks, `per_line` to a line.
template <typename Value, typename Append>
void append_values(std::string &text, const std::vector<Value> &values, size_t per_line,
                   Append append) {
    for (size_t i = 0; i < values.size(); ++i) {
        append(text, values[i]);
        text += (i + 1) % per_line == 0 || i + 1 == values.size() ? '\n' : ' ';
    }
}

void append_reals(std::string &text, const std::vector<float> &values, size_t per_line) {
    append_values(text, values, per_line, [](std::string &t, float v) { append_real(t, v); });
}

void append_integers(std::string &text, const std::vector<int32_t> &values, size_t per_line) {
    append_values(text, values, per_line, append_integer);
}

std::vector<float> positions_3d(const VtkScene &scene) {
    std::vector<float> xyz;
    for (size_t i = 0; i + 1 < scene.positions.size(); i += 2) {
        xyz.insert(xyz.end(), {scene.positions[i], scene.positions[i + 1], 0.0f});
    }
    return xyz;
}

int32_t point_total(const VtkScene &scene) {
    return static_cast<int32_t>(scene.positions.size() / 2);
}

// Connectivity of the vertices then of the lines, and the offset after each cell.
void cell_lists(const VtkScene &scene, bool vertices, std::vector<int32_t> &connectivity,
                std::vector<int32_t> &offsets) {
    const int32_t cells = vertices ? scene.vertex_count : scene.line_count;
    const int32_t size = vertices ? 1 : 2;
    const int32_t first = vertices ? 0 : scene.vertex_count;
    for (int32_t cell = 0; cell < cells; ++cell) {
        for (int32_t k = 0; k < size; ++k) connectivity.push_back(first + cell * size + k);
        offsets.push_back((cell + 1) * size);
    }
}

// The first array of each kind is an attribute (the reader's active scalars, vectors and
// tensors); the others go in a field, which a legacy reader loads in full by default.
std::vector<const char *> legacy_attributes(const VtkScene &scene) {
    std::vector<const char *> kinds;
    bool scalars = false, vectors = false, tensors = false;
    for (const VtkArray &array : scene.arrays) {
        bool &taken = array.components == 9 ? tensors : array.components == 3 ? vectors : scalars;
        const char *kind = array.components == 9   ? "TENSORS"
                           : array.components == 3 ? "VECTORS"
                                                   : "SCALARS";
        const bool attribute = !taken && !array.integer;
        kinds.push_back(attribute ? kind : nullptr);
        taken = taken || attribute;
    }
    return kinds;
}

void append_legacy_values(std::string &text, const VtkArray &array) {
    const size_t per_line = static_cast<size_t>(array.components == 9 ? 3 : array.components);
    if (array.integer) {
        append_integers(text, array.integers, per_line);
    } else {
        append_reals(text, array.values, per_line);
    }
}

void append_legacy_cells(std::string &text, const VtkScene &scene, bool vertices) {
    std::vector<int32_t> connectivity, offsets;
    cell_lists(scene, vertices, connectivity, offsets);
    const int32_t size = vertices ? 1 : 2;
    const int32_t cells = static_cast<int32_t>(offsets.size());
    // Each cell is written as its point count and its points.
    text += std::string(vertices ? "VERTICES " : "LINES ") + integer_text(cells) + ' ' +
            integer_text(cells * (size + 1)) + '\n';
    for (int32_t cell = 0; cell < cells; ++cell) {
        text += integer_text(size);
        for (int32_t k = 0; k < size; ++k)
            text += ' ' + integer_text(connectivity[cell * size + k]);
        text += '\n';
    }
}

void append_xml_array(std::string &text, const char *type, const std::string &name,
                      int32_t components) {
    text += std::string("        <DataArray type=\"") + type + "\"";
    if (!name.empty()) text += " Name=\"" + name + "\"";
    text += " NumberOfComponents=\"" + integer_text(components) + "\" format=\"ascii\">\n";
}

void append_xml_cells(std::string &text, const VtkScene &scene, bool vertices) {
    std::vector<int32_t> connectivity, offsets;
    cell_lists(scene, vertices, connectivity, offsets);
    const char *tag = vertices ? "Verts" : "Lines";
    text += std::string("      <") + tag + ">\n";
    append_xml_array(text, "Int32", "connectivity", 1);
    append_integers(text, connectivity, 12);
    text += "        </DataArray>\n";
    append_xml_array(text, "Int32", "offsets", 1);
    append_integers(text, offsets, 12);
    text += "        </DataArray>\n";
    text += std::string("      </") + tag + ">\n";
}
}  // namespace

std::string vtk_legacy_text(const ResultSet &results) {
    const VtkScene scene = vtk_scene(results);
    std::string text = "# vtk DataFile Version 4.2\n";
    text += std::string(kTitle) + "\nASCII\nDATASET POLYDATA\n";
    text += "POINTS " + integer_text(point_total(scene)) + " float\n";
    append_reals(text, positions_3d(scene), 3);
    append_legacy_cells(text, scene, true);
    append_legacy_cells(text, scene, false);
    text += "POINT_DATA " + integer_text(point_total(scene)) + '\n';
    const std::vector<const char *> kinds = legacy_attributes(scene);
    int32_t fields = 0;
    for (size_t i = 0; i < scene.arrays.size(); ++i) {
        const VtkArray &array = scene.arrays[i];
        if (kinds[i] == nullptr) {
            ++fields;
            continue;
        }
        text += std::string(kinds[i]) + ' ' + array.name + " float";
        text += array.components == 1 ? " 1\nLOOKUP_TABLE default\n" : "\n";
        append_legacy_values(text, array);
    }
    text += "FIELD FieldData " + integer_text(fields) + '\n';
    for (size_t i = 0; i < scene.arrays.size(); ++i) {
        const VtkArray &array = scene.arrays[i];
        if (kinds[i] != nullptr) continue;
        text += array.name + ' ' + integer_text(array.components) + ' ' +
                integer_text(point_total(scene)) + (array.integer ? " int\n" : " float\n");
        append_legacy_values(text, array);
    }
    return text;
}

std::string vtk_xml_text(const ResultSet &results) {
    const VtkScene scene = vtk_scene(results);
    std::string text = "<?xml version=\"1.0\"?>\n";
    text += "<!-- " + std::string(kTitle) + " -->\n";
    text += "<VTKFile type=\"PolyData\" version=\"0.1\" byte_order=\"LittleEndian\">\n";
    text += "  <PolyData>\n";
    text += "    <Piece NumberOfPoints=\"" + integer_text(point_total(scene)) +
            "\" NumberOfVerts=\"" + integer_text(scene.vertex_count) + "\" NumberOfLines=\"" +
            integer_text(scene.line_count) + "\" NumberOfStrips=\"0\" NumberOfPolys=\"0\">\n";
    text += "      <PointData Scalars=\"sigma1\" Vectors=\"displacement\" Tensors=\"stress\">\n";
    for (const VtkArray &array : scene.arrays) {
        append_xml_array(text, array.integer ? "Int32" : "Float32", array.name, array.components);
        if (array.integer) {
            append_integers(text, array.integers, 12);
        } else {
            append_reals(text, array.values, array.components == 1 ? 6 : 3);
        }
        text += "        </DataArray>\n";
    }
    text += "      </PointData>\n      <Points>\n";
    append_xml_array(text, "Float32", "", 3);
    append_reals(text, positions_3d(scene), 3);
    text += "        </DataArray>\n      </Points>\n";
    append_xml_cells(text, scene, true);
    append_xml_cells(text, scene, false);
    text += "    </Piece>\n  </PolyData>\n</VTKFile>\n";
    return text;
}
