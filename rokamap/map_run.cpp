// map_run.cpp: one run of rokamap, from the parsed command line to the files written
#include "rokamap/map_run.h"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <future>
#include <utility>

#include "common/number_text.h"
#include "common/output_file.h"
#include "rocklib/rock.h"
#include "rokamap/boundary_table.h"
#include "rokamap/folder_lock.h"
#include "rokamap/map_files.h"
#include "rokamap/map_levels.h"
#include "rokamap/map_plot.h"
#include "rokamap/mesh_summary.h"
#include "rokamap/model_warnings.h"
#include "rokamap/query_chart.h"
#include "rokamap/query_summary.h"
#include "rokamap/query_table.h"
#include "rokamap/report_page.h"
#include "rokamap/run_display.h"
#include "rokamap/window_check.h"

namespace {
// One line of how the values of `what` were evaluated.
void report_evaluation(const char *what, const PointEvaluationReport &r) {
    if (!r.fast) {
        std::fprintf(stderr, "rokamap: %s by the exact kernels, %.2f s\n", what, r.seconds);
        return;
    }
    std::fprintf(
        stderr,
        "rokamap: %s by the multipole method (order %d), checked with the exact kernels at "
        "%d points: deviations %.1e of the largest stress, %.1e of the largest "
        "displacement; %.2f s\n",
        what, r.series_order, r.checked_points, r.stress_deviation, r.displacement_deviation,
        r.seconds);
}

void report_solve(const SolvedModel &model) {
    const SolverReport &r = model.solver;
    std::fprintf(stderr,
                 "rokamap: %d elements, %d images each: %s solve, matrix %.1f MiB (dense %.1f "
                 "MiB, most held %.1f MiB)",
                 model.element_count(), model.images.image_count, solver_method_name(r.method),
                 static_cast<double>(r.matrix_bytes) / (1 << 20),
                 static_cast<double>(r.dense_bytes) / (1 << 20),
                 static_cast<double>(r.peak_bytes) / (1 << 20));
    if (r.method == SolverMethod::kIterative) {
        std::fprintf(stderr, ", %lld compressed blocks of rank up to %d",
                     static_cast<long long>(r.low_rank_blocks), r.largest_rank);
    }
    if (r.method != SolverMethod::kDense) {
        std::fprintf(stderr, ", %d GMRES iterations", r.iterations);
    }
    std::fprintf(stderr,
                 "; relative residual %.1e as solved, %.1e of the largest load with the exact "
                 "kernels on %d elements; assembly %.2f s, solution %.2f s\n",
                 r.relative_residual, r.checked_residual, r.checked_elements, r.assembly_seconds,
                 r.solution_seconds);
}

// One file to write: a format of the map, the boundary's table, or a format of the query line
// `line` (an index of the run's lines; -1 for the map's own), and its name.
struct MapOutput {
    std::string format, path;
    int32_t line = -1;
};
constexpr const char *kBoundaryTable = "boundary";
// The report page, NAME.report.html, rather than NAME.map.html: it holds more than the map.
constexpr const char *kReportPage = "html";
// The query lines' summary table, NAME.query-summary.csv: no line may take the name.
constexpr const char *kQuerySummary = "summary";

bool is_figure(const std::string &format) {
    return format == "png" || format == "svg" || format == "pdf";
}

// The formats a query line is written in: its table and its chart's, in every figure format.
bool is_line_format(const std::string &format) {
    return format == "csv" || is_figure(format);
}

// A table's fault as the error of its file: nothing of the run is put in place.
Status named(const MapOutput &output, const Status &written) {
    if (written.ok()) return written;
    return Status::error(output.path + ": " + written.message() + "; no output is written");
}

// Writes `output` into its open file; the text tables' write errors show when it is committed.
Status write_output(const MapOutput &output, const OutputFile &file, const RockSolution &solution,
                    const MapGrid &grid, const MapField &field, const FigureSettings &settings,
                    const std::vector<QueryLineValues> &lines) {
    std::FILE *stream = file.stream();
    const SolvedModel &model = solution.model();
    if (output.line >= 0) {
        const QueryLineValues &line = lines[output.line];
        if (output.format != "csv") return write_query_chart(file, output.format, model, line);
        return named(output, write_query_csv(stream, model, line));
    } else if (output.format == kBoundaryTable) {
        return named(output, write_boundary_csv(stream, solution));
    } else if (output.format == kQuerySummary) {
        return named(output, write_query_summary_csv(stream, model, lines));
    } else if (output.format == kReportPage) {
        return named(output, write_report_page(stream, solution, grid, field, settings, lines));
    } else if (output.format == "csv") {
        return named(output,
                     write_map_csv(stream, grid, field, model.has_strength(), settings.threads));
    } else if (output.format == "vti") {
        // The image data holds 32-bit reals: a value beyond their range would be written as inf.
        const double largest = largest_magnitude(field);
        if (!std::isfinite(static_cast<float>(largest))) {
            return Status::error(
                output.path + ": the map's values reach " + real_text(largest) +
                ", beyond the 32-bit reals of VTK image data (the CSV holds them)");
        }
        return named(output,
                     write_map_vti(stream, grid, field, model.has_strength(), settings.threads));
    } else {
        return write_figure(file, output.format, model, grid, field, settings);
    }
    return Status();
}

// Refuses an output that would replace the model file or a drawing it reads.
Status refuse_inputs(const std::vector<MapOutput> &outputs, const std::string &model_path,
                     const SolvedModel &model) {
    for (const MapOutput &output : outputs) {
        Status refused = refuse_input_as_output(output.path, model_path, "the model file");
        for (size_t n = 0; refused.ok() && n < model.drawings.size(); ++n) {
            refused = refuse_input_as_output(output.path, model.drawings[n], "the model's drawing");
        }
        if (!refused.ok()) return refused;
    }
    return Status();
}

// Writes every output into its new file, the value files on a second thread while PLplot, which
// keeps global state, draws the figures one after another on this one; then, only when all are
// complete, puts them in place. On a failure every earlier output stays as it was.
Status write_outputs(const std::vector<MapOutput> &outputs, const RockSolution &solution,
                     const MapGrid &grid, const MapField &field, const FigureSettings &settings,
                     const std::vector<QueryLineValues> &lines) {
    const Status room = make_room_for_outputs(outputs.size());
    if (!room.ok()) return room;
    std::vector<OutputFile> files(outputs.size());
    for (size_t k = 0; k < outputs.size(); ++k) {
        const Status opened = files[k].open(outputs[k].path);
        if (!opened.ok()) return opened;
    }
    std::vector<Status> written(outputs.size());
    const auto write_all = [&](bool figures) {
        for (size_t k = 0; k < outputs.size(); ++k) {
            if (is_figure(outputs[k].format) != figures) continue;
            written[k] = write_output(outputs[k], files[k], solution, grid, field, settings, lines);
        }
    };
    std::future<void> values = std::async(std::launch::async, write_all, false);
    write_all(true);
    values.get();
    for (size_t k = 0; k < outputs.size(); ++k) {
        if (!written[k].ok()) return written[k];
        const Status finished = files[k].finish();
        if (!finished.ok()) return finished;
    }
    // The outputs share the prefix's folder (their links' targets aside); its lock keeps another
    // run's renames out of ours. Taken where the new files lie, links followed.
    const FolderLock folder(files.empty() ? "." : files.front().writing_name());
    return commit_together(files);
}
}  // namespace

int run_map(const MapOptions &options) {
    RunDisplay display(options.quiet);
    const Progress progress = display.progress();
    RockModel read;
    RockSolution solution;
    Status loaded = RockModel::load(options.model_path, &read, progress);
    if (loaded.ok()) loaded = read.solve(options.solver, &solution, progress);
    if (!loaded.ok()) {
        // The project reader's messages open with the file's name and line already.
        const std::string &message = loaded.message();
        const bool named =
            message.compare(0, options.model_path.size() + 1, options.model_path + ":") == 0;
        std::fprintf(stderr, "rokamap: %s%s%s\n", named ? "" : options.model_path.c_str(),
                     named ? "" : ": ", message.c_str());
        return 1;
    }
    const SolvedModel &model = solution.model();
    if (!options.quiet) std::fputs(mesh_summary_lines(model).c_str(), stderr);
    if (options.verbose) {
        report_solve(model);
        report_evaluation("boundary values", model.boundary_evaluation);
    }
    for (const std::string &warning : plausibility_warnings(model)) {
        std::fprintf(stderr, "rokamap: warning: %s\n", warning.c_str());
    }

    FigureSettings settings;
    settings.quantity = options.quantity;
    settings.cross_spacing = options.cross_spacing;
    settings.levels_given = !options.levels.empty();
    settings.threads = options.threads;
    if (!model.has_strength() && settings.quantity == MapQuantity::kStrength) {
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
                                                  : default_window(model);
    const Status drawable = check_window(window, model.segments);
    if (!drawable.ok()) {
        std::fprintf(stderr, "rokamap: --window: %s\n", drawable.message().c_str());
        return 2;
    }
    int32_t columns = options.columns, rows = options.rows;
    if (columns == 0) square_cell_grid(window, options.side, columns, rows);
    progress(ProgressStage::kEvaluation);
    const MapGrid grid = make_grid(window, columns, rows, model);
    MapField field;
    PointEvaluationReport map_evaluation;
    const Status evaluated = solution.map(grid, options.threads, &field, &map_evaluation);
    if (!evaluated.ok()) {
        std::fprintf(stderr, "rokamap: %s: %s\n", options.model_path.c_str(),
                     evaluated.message().c_str());
        return 1;
    }
    if (std::find(field.valid.begin(), field.valid.end(), 1) == field.valid.end()) {
        std::fprintf(stderr,
                     "rokamap: no point of the grid lies in the rock with finite values: the map "
                     "would be blank; choose another window\n");
        return 1;
    }
    if (options.verbose) report_evaluation("map", map_evaluation);
    settings.levels = map_levels(model, grid, field, settings.quantity, options.levels);

    // The project's query lines, then those of the command line.
    std::vector<ProjectQueryLine> line_list = model.query_lines;
    for (const ProjectQueryLine &line : options.lines) {
        for (const ProjectQueryLine &named : line_list) {
            if (same_file_name(named.name, line.name)) {
                std::fprintf(stderr,
                             "rokamap: --line's %s has the name of the project's query line %s "
                             "(case aside, as a case-blind file system takes it); rename the "
                             "project's\n",
                             line.name.c_str(), named.name.c_str());
                return 2;
            }
        }
        line_list.push_back(line);
    }
    settings.mesh = options.mesh;
    settings.lines = line_list;
    for (const ProjectQueryLine &line : line_list) {
        if (strcasecmp(line.name.c_str(), kQuerySummary) == 0) {
            std::fprintf(stderr,
                         "rokamap: query line %s would write %s.query-%s.csv, the name of the "
                         "lines' summary table; rename it\n",
                         line.name.c_str(), options.prefix.c_str(), kQuerySummary);
            return 2;
        }
    }
    std::vector<QueryLineValues> lines(line_list.size());
    for (size_t n = 0; n < lines.size(); ++n) {
        const Status evaluated = solution.line(line_list[n], options.threads, &lines[n]);
        if (!evaluated.ok()) {
            std::fprintf(stderr, "rokamap: %s\n", evaluated.message().c_str());
            return 1;
        }
    }

    // Every output, in the order of the formats; with the map's CSV comes the boundary's table.
    // Then each query line's, in the same order, and with the CSV their summary table.
    std::vector<MapOutput> outputs;
    for (const std::string &format : options.formats) {
        outputs.push_back(
            {format, options.prefix + (format == kReportPage ? ".report." : ".map.") + format});
        if (format == "csv") outputs.push_back({kBoundaryTable, options.prefix + ".boundary.csv"});
    }
    for (size_t n = 0; n < lines.size(); ++n) {
        for (const std::string &format : options.formats) {
            if (!is_line_format(format)) continue;
            const std::string name = options.prefix + ".query-" + lines[n].line.name + "." + format;
            outputs.push_back({format, name, static_cast<int32_t>(n)});
        }
    }
    const bool tables =
        std::find(options.formats.begin(), options.formats.end(), "csv") != options.formats.end();
    if (tables && !lines.empty()) {
        outputs.push_back({kQuerySummary, options.prefix + ".query-" + kQuerySummary + ".csv"});
    }
    progress(ProgressStage::kWriting);
    Status status = refuse_inputs(outputs, options.model_path, model);
    if (status.ok()) status = write_outputs(outputs, solution, grid, field, settings, lines);
    if (!status.ok()) {
        std::fprintf(stderr, "rokamap: %s\n", status.message().c_str());
        return 1;
    }
    display.finish(model.element_count(), solver_method_name(model.solver.method));
    if (!options.quiet) {
        for (const MapOutput &output : outputs) std::printf("%s\n", output.path.c_str());
    }
    return 0;
}
