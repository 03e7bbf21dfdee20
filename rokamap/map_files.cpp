// map_files.cpp: the map's values as CSV for spreadsheets and as VTK image data for ParaView
#include "rokamap/map_files.h"

#include <charconv>
#include <cstdio>
#include <functional>
#include <string>

#include "common/failure_kind.h"

namespace {
// Closes `file` and reports whether everything written reached it.
bool finish(std::FILE *file, const std::string &path) {
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        std::fprintf(stderr, "rokamap: error writing %s\n", path.c_str());
        return false;
    }
    return true;
}

std::FILE *open_output(const std::string &path) {
    std::FILE *file = std::fopen(path.c_str(), "w");
    if (file == nullptr) std::perror(("rokamap: cannot write " + path).c_str());
    return file;
}

// Appends `value` in its shortest form that reads back to the same float, and `separator`.
void append_value(std::string &line, float value, char separator) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    line.append(text, end.ptr);
    line.push_back(separator);
}

// VTK's mark of a point to leave out of rendering and filters.
constexpr int kHiddenPoint = 2;
}  // namespace

bool write_map_csv(const std::string &path, const MapGrid &grid, const MapField &field,
                   bool has_strength) {
    std::FILE *file = open_output(path);
    if (file == nullptr) return false;
    std::fputs(
        "x,y,sxx,syy,txy,stress_1,stress_3,stress_dir,disp_x,disp_y,strength_factor,"
        "failure_mode,near_boundary\n",
        file);
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const MapPointValues &v = field.values[k];
        std::fprintf(file, "%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,%.9g,", grid.x[k],
                     grid.y[k], v.sxx, v.syy, v.txy, v.stress_1, v.stress_3, v.stress_dir, v.disp_x,
                     v.disp_y);
        if (has_strength) {
            std::fprintf(
                file, "%.9g,%s,", field.strength_ratio[k],
                failure_kind_name(failure_kind(field.strength_ratio[k], field.fail_angle[k])));
        } else {
            std::fputs(",,", file);
        }
        std::fprintf(file, "%d\n", grid.near_boundary[k]);
    }
    return finish(file, path);
}

bool write_map_vti(const std::string &path, const MapGrid &grid, const MapField &field) {
    std::FILE *file = open_output(path);
    if (file == nullptr) return false;
    const MapWindow &w = grid.window;
    const double dx = (w.x_max - w.x_min) / (grid.columns - 1);
    const double dy = (w.y_max - w.y_min) / (grid.rows - 1);
    std::fprintf(file,
                 "<?xml version=\"1.0\"?>\n"
                 "<VTKFile type=\"ImageData\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
                 "<ImageData WholeExtent=\"0 %d 0 %d 0 0\" Origin=\"%.9g %.9g 0\" "
                 "Spacing=\"%.9g %.9g 1\">\n"
                 "<Piece Extent=\"0 %d 0 %d 0 0\">\n<PointData>\n",
                 grid.columns - 1, grid.rows - 1, w.x_min, w.y_min, dx, dy, grid.columns - 1,
                 grid.rows - 1);
    const auto array = [&](const char *name, const char *type,
                           const std::function<double(size_t)> &value) {
        std::fprintf(file, "<DataArray type=\"%s\" Name=\"%s\" format=\"ascii\">\n", type, name);
        std::string text;
        for (size_t k = 0; k < grid.x.size(); ++k) {
            append_value(text, field.valid[k] != 0 ? static_cast<float>(value(k)) : 0.0f, '\n');
        }
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputs("</DataArray>\n", file);
    };
    const auto &v = field.values;
    array("sxx", "Float32", [&](size_t k) { return v[k].sxx; });
    array("syy", "Float32", [&](size_t k) { return v[k].syy; });
    array("txy", "Float32", [&](size_t k) { return v[k].txy; });
    array("stress_1", "Float32", [&](size_t k) { return v[k].stress_1; });
    array("stress_3", "Float32", [&](size_t k) { return v[k].stress_3; });
    array("stress_dir", "Float32", [&](size_t k) { return v[k].stress_dir; });
    array("disp_x", "Float32", [&](size_t k) { return v[k].disp_x; });
    array("disp_y", "Float32", [&](size_t k) { return v[k].disp_y; });
    array("strength_factor", "Float32", [&](size_t k) { return field.strength_ratio[k]; });
    array("near_boundary", "UInt8", [&](size_t k) { return grid.near_boundary[k]; });
    std::fputs("<DataArray type=\"UInt8\" Name=\"vtkGhostType\" format=\"ascii\">\n", file);
    for (size_t k = 0; k < grid.x.size(); ++k) {
        std::fprintf(file, "%d\n", field.valid[k] != 0 ? 0 : kHiddenPoint);
    }
    std::fputs("</DataArray>\n</PointData>\n</Piece>\n</ImageData>\n</VTKFile>\n", file);
    return finish(file, path);
}
