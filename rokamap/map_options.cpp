// map_options.cpp: the command line of rokamap
#include "rokamap/map_options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "common/version.h"
#include "rocklib/map_limits.h"
#include "rocklib/query_line.h"
#include "rocklib/rock.h"
#include "rokamap/figure_layout.h"

namespace {
const std::map<std::string, MapQuantity> kQuantities = {
    {"strength", MapQuantity::kStrength},
    {"sigma1", MapQuantity::kSigma1},
    {"sigma3", MapQuantity::kSigma3},
    {"displacement", MapQuantity::kDisplacement},
};

// "N" (side) or "NxM" (columns x rows), each from 2 to kMaxGridSide.
std::string parse_grid(const std::string &text, int32_t &side, int32_t &columns, int32_t &rows) {
    const size_t cross = text.find('x');
    try {
        size_t used = 0;
        const int first = std::stoi(text.substr(0, cross), &used);
        if (used != (cross == std::string::npos ? text.size() : cross))
            throw std::invalid_argument("");
        int second = first;
        if (cross != std::string::npos) {
            second = std::stoi(text.substr(cross + 1), &used);
            if (used != text.size() - cross - 1) throw std::invalid_argument("");
        }
        if (first < 2 || second < 2 || first > kMaxGridSide || second > kMaxGridSide) {
            return "each grid side must be from 2 to " + std::to_string(kMaxGridSide) + " points";
        }
        if (cross == std::string::npos) {
            side = first;
        } else {
            columns = first;
            rows = second;
        }
        return "";
    } catch (const std::exception &) {
        return "the grid is N or NxM points, e.g. 200 or 300x200";
    }
}

// Points of a --line without its fifth number.
constexpr int32_t kDefaultLinePoints = 101;

// "x1,y1,x2,y2" or "x1,y1,x2,y2,N" into `line`; the message of a refusal, else "".
std::string parse_line(const std::string &text, ProjectQueryLine &line) {
    std::vector<std::string> fields;
    for (size_t start = 0;;) {
        const size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (fields.size() != 4 && fields.size() != 5) {
        return "a line is X1,Y1,X2,Y2 or X1,Y1,X2,Y2,N, e.g. -3,0,3,0,121";
    }
    double ends[4];
    for (size_t n = 0; n < 4; ++n) {
        char *end = nullptr;
        ends[n] = std::strtod(fields[n].c_str(), &end);
        if (fields[n].empty() || *end != '\0' || !std::isfinite(ends[n])) {
            return "the line's ends must be finite numbers: " + text;
        }
    }
    line.from = {ends[0], ends[1]};
    line.to = {ends[2], ends[3]};
    if (line.from == line.to) return "the line's two ends are the same point: " + text;
    line.points = kDefaultLinePoints;
    if (fields.size() == 5) {
        char *end = nullptr;
        const long points = std::strtol(fields[4].c_str(), &end, 10);
        if (fields[4].empty() || *end != '\0' || points < kMinLinePoints ||
            points > kMaxLinePoints) {
            return "a line's points must be a whole number from " + std::to_string(kMinLinePoints) +
                   " to " + std::to_string(kMaxLinePoints) + ": " + text;
        }
        line.points = static_cast<int32_t>(points);
    }
    return "";
}
}  // namespace

const char *quantity_name(MapQuantity quantity) {
    for (const auto &[name, value] : kQuantities) {
        if (value == quantity) return name.c_str();
    }
    return "";
}

int parse_map_options(int argc, char **argv, MapOptions &options) {
    CLI::App app{
        "Reads a project file (NAME.toml: openings as shapes or DXF drawings, element sizing, "
        "Hoek-Brown or Mohr-Coulomb) or a card model as roka reads it, and maps the strength "
        "factor, the principal stresses or the displacements on a grid around the openings, "
        "with tables of the boundary and of query lines.",
        "rokamap"};
    app.footer(
        "After each option stands the form of its value: N a whole number, GIB a real, a name\n"
        "in capitals a value the text describes; 'x 4' means four values and '...' a list or\n"
        "an option that may be repeated; lists are comma-separated without blanks. ':{a,b}'\n"
        "lists the choices, ':INT in [0 - 1024]' (or FLOAT) the range, '=' the default.\n\n"
        "Examples:\n"
        "  rokamap examples/projects/twin-drifts.toml\n"
        "      the strength map, boundary table and pillar line of a project\n"
        "  rokamap model.dat -q sigma1 -w -10,10,-8,8 -f png,csv\n"
        "      the major principal stress of a card model in a window, as PNG and CSV\n"
        "  rokamap model.dat --convert\n"
        "      write model.toml, the card model as a project, and no map\n\n"
        "man rokamap explains every option, file and column.");
    app.set_version_flag("--version", std::string("rokamap ") + kPackageVersion);
    app.add_option("model", options.model_path,
                   "A project file NAME.toml, or a card model file as roka reads it")
        ->type_name("FILE")
        ->required()
        ->check(CLI::ExistingFile);
    app.add_option("-o,--prefix", options.prefix,
                   "Output names PREFIX.map.FORMAT (default: the model file's name, here)")
        ->type_name("PREFIX");
    std::vector<double> window;
    app.add_option("-w,--window", window, "The area mapped, in model units")
        ->type_name("XMIN,XMAX,YMIN,YMAX")
        ->expected(4)
        ->delimiter(',');
    std::string grid = "200";
    app.add_option("-g,--grid", grid,
                   "Grid points: N (about N x N, square cells) or NxM (along x, along y)")
        ->type_name("N|NxM")
        ->capture_default_str();
    std::string quantity = "strength";
    app.add_option("-q,--quantity", quantity, "The quantity mapped")
        ->type_name("NAME")
        ->capture_default_str()
        ->check(CLI::IsMember({"strength", "sigma1", "sigma3", "displacement"}));
    app.add_option("-l,--levels", options.levels, "Contour levels, ascending")
        ->type_name("L1,L2,...")
        ->delimiter(',');
    app.add_option("-f,--formats", options.formats, "Outputs, any of the choices")
        ->type_name("FORMAT")
        ->capture_default_str()
        ->delimiter(',')
        ->check(CLI::IsMember({"png", "svg", "pdf", "csv", "vti", "html"}));
    app.add_option("-t,--threads", options.threads, "Threads of the evaluation (0: every core)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(0, 1024));
    app.add_option("-c,--crosses", options.cross_spacing,
                   "Draw principal stress crosses every N grid points (0: none)")
        ->type_name("N")
        ->capture_default_str()
        ->check(CLI::Range(0, kMaxGridSide));
    std::string solver = "auto";
    app.add_option("--solver", solver,
                   "auto (dense while its matrix fits 32 MiB, 1,024 elements, else multipole), "
                   "dense, multipole (GMRES over fast multipole products) or iterative (GMRES "
                   "over a compressed hierarchical matrix)")
        ->type_name("METHOD")
        ->capture_default_str()
        ->check(CLI::IsMember({"auto", "dense", "multipole", "iterative"}));
    double budget_gib = static_cast<double>(kDefaultMemoryBudget) / kGibibyte;
    app.add_option("--memory-budget", budget_gib,
                   "GiB the solve may hold: matrices, factors and workspace")
        ->type_name("GIB")
        ->capture_default_str()
        ->check(CLI::Range(0.001, 1.0e6));
    std::vector<std::string> lines;
    app.add_option("--line", lines,
                   "Query line X1,Y1,X2,Y2[,N]: a table and a chart of N points (101) along it; "
                   "repeatable, named line1, line2, ...")
        ->type_name("X1,Y1,X2,Y2[,N]")
        ->allow_extra_args(false);
    app.add_flag("--convert", options.convert,
                 "Write the card model's equivalent project file PREFIX.toml, and no map");
    app.add_flag("--mesh", options.mesh,
                 "Mark every element end on the map with a tick across the boundary");
    app.add_flag("-v,--verbose", options.verbose,
                 "Report the solve (method, size, residual, times) on standard error");
    app.add_flag("--quiet", options.quiet,
                 "Print nothing but errors: no summary line, progress or names of the files");
    try {
        app.parse(argc, argv);
        const std::string grid_error =
            parse_grid(grid, options.side, options.columns, options.rows);
        if (!grid_error.empty()) throw CLI::ValidationError("--grid", grid_error);
        // The range check lets NaN through: every comparison with it is false.
        if (std::isnan(budget_gib)) {
            throw CLI::ValidationError("--memory-budget", "the budget must be a number of GiB");
        }
        if (!window.empty()) {
            if (std::any_of(window.begin(), window.end(),
                            [](double v) { return !std::isfinite(v); })) {
                throw CLI::ValidationError("--window",
                                           "the window's limits must be finite numbers");
            }
            if (!(window[0] < window[1] && window[2] < window[3])) {
                throw CLI::ValidationError("--window", "needs XMIN < XMAX and YMIN < YMAX");
            }
            // The grid's cells come from the extents: one beyond the doubles has no shape.
            if (!std::isfinite(window[1] - window[0]) || !std::isfinite(window[3] - window[2])) {
                throw CLI::ValidationError("--window", "the window's width and height overflow");
            }
            std::copy(window.begin(), window.end(), options.window);
            options.window_given = true;
        }
        if (!std::is_sorted(options.levels.begin(), options.levels.end()) ||
            std::adjacent_find(options.levels.begin(), options.levels.end()) !=
                options.levels.end()) {
            throw CLI::ValidationError("--levels", "the levels must be strictly ascending");
        }
        if (std::any_of(options.levels.begin(), options.levels.end(),
                        [](double level) { return !std::isfinite(level); })) {
            throw CLI::ValidationError("--levels", "the levels must be finite numbers");
        }
        if (options.levels.size() == 1) {
            throw CLI::ValidationError("--levels", "give at least two levels");
        }
        for (const std::string &text : lines) {
            ProjectQueryLine line;
            line.name = "line" + std::to_string(options.lines.size() + 1);
            const std::string line_error = parse_line(text, line);
            if (!line_error.empty()) throw CLI::ValidationError("--line", line_error);
            options.lines.push_back(line);
        }
    } catch (const CLI::ParseError &error) {
        return app.exit(error);
    }
    // A figure of a thinner window is a line of colour with its labels run together.
    const bool figure =
        std::any_of(options.formats.begin(), options.formats.end(),
                    [](const std::string &f) { return f == "png" || f == "svg" || f == "pdf"; });
    if (options.window_given && figure) {
        const double *w = options.window;
        const double aspect = (w[3] - w[2]) / (w[1] - w[0]);
        if (aspect > kMaxWindowAspect || aspect < 1.0 / kMaxWindowAspect) {
            std::fprintf(stderr,
                         "rokamap: --window %g,%g,%g,%g is %.4g:1; a figure takes windows up to "
                         "%g:1 either way (or choose --formats csv,vti)\n",
                         w[0], w[1], w[2], w[3], std::max(aspect, 1.0 / aspect), kMaxWindowAspect);
            return 2;
        }
    }
    options.quantity = kQuantities.at(quantity);
    options.solver.method = kSolverMethods.at(solver);
    options.solver.memory_budget = static_cast<uint64_t>(budget_gib * kGibibyte);
    options.solver.threads = options.threads;
    options.quantity_given = app.count("--quantity") > 0;
    if (options.prefix.empty()) {
        options.prefix = std::filesystem::path(options.model_path).stem().string();
    }
    // "sub/" would write the hidden sub/.map.csv: a prefix names files, not only their folder.
    const std::string last = std::filesystem::path(options.prefix).filename().string();
    if (last.empty() || last == "." || last == "..") {
        std::fprintf(stderr,
                     "rokamap: --prefix %s names a folder, not the start of the files' names; "
                     "give one such as %s%sNAME\n",
                     options.prefix.c_str(), options.prefix.c_str(),
                     options.prefix.back() == '/' ? "" : "/");
        return 2;
    }
    return -1;
}
