// map_files.cpp: the map's values as CSV for spreadsheets and as VTK image data for ParaView
#include "rokamap/map_files.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "common/failure_kind.h"
#include "common/number_text.h"
#include "common/point_columns.h"
#include "rokamap/point_row.h"
#include "rokamap/text_blocks.h"

namespace {
// VTK's mark of a point to leave out of rendering and filters, as a line of the ghost array.
constexpr const char *kHiddenPointLine = "2\n";

// Grid points formatted together: half a megabyte of the CSV, 20 kB of an image array.
constexpr size_t kPointsPerBlock = 2048;

// A point column of the image data: its name among kPointValueNames and its value at a point.
struct ImageArray {
    const char *name;
    std::function<double(size_t)> value;
};

// "x = X, y = Y" of grid point k, for messages.
std::string grid_point(const MapGrid &grid, size_t k) {
    return "x = " + real_text(grid.x[k]) + ", y = " + real_text(grid.y[k]);
}
}  // namespace

Status write_map_csv(std::FILE *file, const MapGrid &grid, const MapField &field, bool has_strength,
                     int32_t threads) {
    std::string header = "x,y";
    for (const char *name : kPointValueNames) header.append(",").append(name);
    header += ",near_boundary\n";
    std::fwrite(header.data(), 1, header.size(), file);
    return write_text_blocks(file, grid.x.size(), kPointsPerBlock, threads,
                             [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                                 for (size_t k = begin; k < end; ++k) {
                                     if (field.valid[k] == 0) continue;
                                     append_real(text, grid.x[k]);
                                     text += ',';
                                     append_real(text, grid.y[k]);
                                     text += ',';
                                     append_point_columns(text, field.values[k], field.sigma_zz[k],
                                                          has_strength, field.strength_ratio[k],
                                                          field.fail_angle[k], fault,
                                                          [&] { return grid_point(grid, k); });
                                     text += grid.near_boundary[k] != 0 ? ",1\n" : ",0\n";
                                 }
                             });
}

Status write_map_vti(std::FILE *file, const MapGrid &grid, const MapField &field, bool has_strength,
                     int32_t threads) {
    const MapWindow &w = grid.window;
    const double dx = (w.x_max - w.x_min) / (grid.columns - 1);
    const double dy = (w.y_max - w.y_min) / (grid.rows - 1);
    const std::string origin = real_text(w.x_min) + ' ' + real_text(w.y_min);
    const std::string spacing = real_text(dx) + ' ' + real_text(dy);
    std::fprintf(file,
                 "<?xml version=\"1.0\"?>\n"
                 "<VTKFile type=\"ImageData\" version=\"0.1\" byte_order=\"LittleEndian\">\n"
                 "<ImageData WholeExtent=\"0 %d 0 %d 0 0\" Origin=\"%s 0\" "
                 "Spacing=\"%s 1\">\n"
                 "<Piece Extent=\"0 %d 0 %d 0 0\">\n<PointData>\n",
                 grid.columns - 1, grid.rows - 1, origin.c_str(), spacing.c_str(), grid.columns - 1,
                 grid.rows - 1);
    Status status;
    const auto write_array = [&](const char *name, const char *type,
                                 const std::function<double(size_t)> &value) {
        if (!status.ok()) return;
        std::fprintf(file, "<DataArray type=\"%s\" Name=\"%s\" format=\"ascii\">\n", type, name);
        status = write_text_blocks(
            file, grid.x.size(), kPointsPerBlock, threads,
            [&](size_t begin, size_t end, std::string &text, std::string &fault) {
                for (size_t k = begin; k < end; ++k) {
                    const float held = field.valid[k] != 0 ? static_cast<float>(value(k)) : 0.0f;
                    if (fault.empty() && !std::isfinite(held)) {
                        fault = "array " + std::string(name) + " is not finite (" +
                                real_text(held) + ") at " + grid_point(grid, k);
                    }
                    append_real(text, held);
                    text += '\n';
                }
            });
        std::fputs("</DataArray>\n", file);
    };
    const auto &v = field.values;
    // The point columns of the tables, under the same names; the failure kind as its code
    // (0 none, 1 shear, 2 tension). The strength's arrays only where it was assessed.
    const ImageArray arrays[] = {
        {"sigma1", [&](size_t k) { return v[k].stress_1; }},
        {"sigma3", [&](size_t k) { return v[k].stress_3; }},
        {"sigma1_bearing_deg",
         [&](size_t k) {
             return axis_bearing_degrees(std::sin(v[k].stress_dir), std::cos(v[k].stress_dir));
         }},
        {"sigma_xx", [&](size_t k) { return v[k].sxx; }},
        {"sigma_yy", [&](size_t k) { return v[k].syy; }},
        {"tau_xy", [&](size_t k) { return v[k].txy; }},
        {kAxisStressName, [&](size_t k) { return field.sigma_zz[k]; }},
        {"ux", [&](size_t k) { return v[k].disp_x; }},
        {"uy", [&](size_t k) { return v[k].disp_y; }},
        {"u", [&](size_t k) { return std::hypot(v[k].disp_x, v[k].disp_y); }},
    };
    for (const ImageArray &array : arrays) write_array(array.name, "Float32", array.value);
    if (has_strength) {
        write_array("strength_factor", "Float32",
                    [&](size_t k) { return field.strength_ratio[k]; });
        write_array("failure", "UInt8", [&](size_t k) {
            return static_cast<double>(failure_kind(static_cast<float>(field.strength_ratio[k]),
                                                    static_cast<float>(field.fail_angle[k])));
        });
        write_array("failure_angle_deg", "Float32", [&](size_t k) { return field.fail_angle[k]; });
    }
    write_array("near_boundary", "UInt8", [&](size_t k) { return grid.near_boundary[k]; });
    std::fputs("<DataArray type=\"UInt8\" Name=\"vtkGhostType\" format=\"ascii\">\n", file);
    if (!status.ok()) return status;
    status = write_text_blocks(file, grid.x.size(), kPointsPerBlock, threads,
                               [&](size_t begin, size_t end, std::string &text, std::string &) {
                                   for (size_t k = begin; k < end; ++k) {
                                       text += field.valid[k] != 0 ? "0\n" : kHiddenPointLine;
                                   }
                               });
    std::fputs("</DataArray>\n</PointData>\n</Piece>\n</ImageData>\n</VTKFile>\n", file);
    return status;
}
