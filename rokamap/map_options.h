// map_options.h: the command line of rokamap
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/boundary_solver.h"
#include "project/project.h"

// Quantity the figure shows.
enum class MapQuantity { kStrength, kSigma1, kSigma3, kDisplacement };

struct MapOptions {
    // The model file, read by its path.
    std::string model_path;
    // Output names are <prefix>.map.<format>; by default the model file's name without its
    // folder and extension, in the current folder.
    std::string prefix;
    // True when --window was given: x_min, x_max, y_min, y_max in model units.
    bool window_given = false;
    double window[4] = {0.0, 0.0, 0.0, 0.0};
    // Grid points along x and along y given as NxM; with --grid N (or none) both are 0 and the
    // grid has about side x side points with square cells.
    int32_t columns = 0, rows = 0;
    int32_t side = 200;
    MapQuantity quantity = MapQuantity::kStrength;
    // True when --quantity was given (the default falls back to sigma1 without a UCS).
    bool quantity_given = false;
    // Contour levels, ascending; empty: chosen from the quantity.
    std::vector<double> levels;
    // Output formats among png, svg, pdf, csv, vti and html (the report page).
    std::vector<std::string> formats = {"png", "svg", "csv"};
    // Threads of the point evaluation; 0 uses every core.
    int32_t threads = 0;
    // Principal stress crosses every this many grid points; 0 draws none.
    int32_t cross_spacing = 0;
    // The solver and the memory it may take.
    SolverSettings solver;
    // Query lines from --line, named line1, line2, ... in order: a table and a chart of each.
    std::vector<ProjectQueryLine> lines;
    // True with --mesh: the figure marks every element end.
    bool mesh = false;
    // True with --verbose: the solve's method, size, residual and times on standard error.
    bool verbose = false;
    // True with --quiet: nothing on standard output or error but errors (and the model's
    // warnings).
    bool quiet = false;
    // True with --convert: write the card model's equivalent project file PREFIX.toml instead of
    // a map.
    bool convert = false;
};

// Parses the command line into `options`. Returns -1 to go on, otherwise the exit status to end
// with (0 after --help or --version; non-zero after an error, reported on standard error).
int parse_map_options(int argc, char **argv, MapOptions &options);

// Name of a quantity as the command line and the outputs spell it.
const char *quantity_name(MapQuantity quantity);
