// map_run.cpp: one run of rokamap, from the parsed command line to the files written
#include "rokamap/map_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>

#include "common/console.h"
#include "rokamap/map_field.h"
#include "rokamap/map_files.h"
#include "rokamap/map_levels.h"
#include "rokamap/map_model.h"
#include "rokamap/map_plot.h"

namespace {
// Default levels from the values beyond one element length of the boundary, where constant
// elements are accurate, not from the boundary's artefacts; tension anywhere gets its band.
std::vector<double> levels_for(const MapGrid &grid, const MapField &field, MapQuantity quantity) {
    std::vector<double> interior;
    double lowest = 0.0;
    for (size_t k = 0; k < grid.x.size(); ++k) {
        if (field.valid[k] == 0) continue;
        const double value = shown_value(quantity, field, k);
        lowest = std::min(lowest, value);
        if (grid.near_boundary[k] == 0) interior.push_back(value);
    }
    return default_levels(quantity, interior, lowest);
}

void report_solve(const MapModel &model) {
    const SolverReport &r = model.solver;
    std::fprintf(stderr,
                 "rokamap: %d elements, %d images each: %s solve, matrix %.1f MiB (dense %.1f "
                 "MiB)",
                 model.element_count(), model.images.image_count, solver_method_name(r.method),
                 static_cast<double>(r.matrix_bytes) / (1 << 20),
                 static_cast<double>(r.dense_bytes) / (1 << 20));
    if (r.method == SolverMethod::kIterative) {
        std::fprintf(stderr, ", %lld compressed blocks of rank up to %d, %d GMRES iterations",
                     static_cast<long long>(r.low_rank_blocks), r.largest_rank, r.iterations);
    }
    std::fprintf(stderr, "; relative residual %.1e; assembly %.2f s, solution %.2f s\n",
                 r.relative_residual, r.assembly_seconds, r.solution_seconds);
}

bool write_output(const std::string &format, const std::string &path, const MapModel &model,
                  const MapGrid &grid, const MapField &field, const FigureSettings &settings) {
    if (format == "csv") return write_map_csv(path, grid, field, model.has_strength);
    if (format == "vti") return write_map_vti(path, grid, field);
    return write_figure(path, format, model, grid, field, settings);
}
}  // namespace

int run_map(const MapOptions &options) {
    // The reader's messages and error reports go to standard error; standard output names the
    // files written.
    console_set_output(stderr);
    MapModel model;
    const Status loaded = load_map_model(options.model_path, options.solver, &model);
    if (!loaded.ok()) {
        std::fprintf(stderr, "rokamap: %s: %s\n", options.model_path.c_str(),
                     loaded.message().c_str());
        return 1;
    }
    if (options.verbose) report_solve(model);

    FigureSettings settings;
    settings.quantity = options.quantity;
    settings.cross_spacing = options.cross_spacing;
    if (!model.has_strength && settings.quantity == MapQuantity::kStrength) {
        if (options.quantity_given) {
            std::fprintf(stderr,
                         "rokamap: the model gives no UCS, so it has no strength factor; "
                         "choose --quantity sigma1, sigma3 or displacement\n");
            return 2;
        }
        std::fprintf(stderr, "rokamap: the model gives no UCS; mapping sigma1 instead\n");
        settings.quantity = MapQuantity::kSigma1;
    }

    const MapWindow window = options.window_given ? MapWindow{options.window[0], options.window[1],
                                                              options.window[2], options.window[3]}
                                                  : default_window(model.segments);
    int32_t columns = options.columns, rows = options.rows;
    if (columns == 0) square_cell_grid(window, options.side, columns, rows);
    const MapGrid grid = make_grid(window, columns, rows, model.segments);
    const MapField field = evaluate_map(model, grid, options.threads);
    settings.levels =
        options.levels.empty() ? levels_for(grid, field, settings.quantity) : options.levels;

    // The value files are written on a second thread while PLplot, which keeps global state,
    // draws the figures one after another on this one.
    const auto is_figure = [](const std::string &format) {
        return format == "png" || format == "svg" || format == "pdf";
    };
    const auto write_all = [&](bool figures) {
        std::vector<uint8_t> written;
        for (const std::string &format : options.formats) {
            if (is_figure(format) != figures) continue;
            written.push_back(write_output(format, options.prefix + ".map." + format, model, grid,
                                           field, settings)
                                  ? 1
                                  : 0);
        }
        return written;
    };
    std::future<std::vector<uint8_t>> files = std::async(std::launch::async, write_all, false);
    const std::vector<uint8_t> figures_written = write_all(true);
    const std::vector<uint8_t> files_written = files.get();
    size_t next_figure = 0, next_file = 0;
    bool all_written = true;
    for (const std::string &format : options.formats) {
        const bool written =
            is_figure(format) ? figures_written[next_figure++] : files_written[next_file++];
        if (written) std::printf("%s\n", (options.prefix + ".map." + format).c_str());
        all_written = all_written && written;
    }
    return all_written ? 0 : 1;
}
