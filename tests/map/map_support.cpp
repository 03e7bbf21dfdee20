// map_support.cpp: temporary model files, loaded maps and whole runs of rokamap for the tests
#include "tests/map/map_support.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/console.h"
#include "common/point_columns.h"

const char *const kKirschModel =
    "'KIRSCH CIRCLE' 1 2 0 0 100 0 0.5 1000. 0.25 100. 10. 1.\n"
    "5. 10.\n"
    "20 0. 0.   0. 180. 1. 1. 0.\n"
    "20 0. 0. 180. 360. 1. 1. 0.\n"
    "0 0 0. 0.\n";

namespace {
std::string quoted(const std::string &text) {
    return "'" + text + "'";
}
}  // namespace

void MapTest::SetUp() {
    // The reader's lines would crowd the test log.
    static std::FILE *const quiet = std::fopen("/dev/null", "w");
    console_set_output(quiet);
    folder_ = std::make_unique<TempFolder>("rokamap_test_");
}

void MapTest::TearDown() {
    console_set_output(nullptr);
    folder_.reset();
}

std::string MapTest::write_model(const std::string &name, const std::string &text) const {
    return write_text_file(path(name), text);
}

MapRun MapTest::run_rokamap(const std::string &arguments, const std::string &before) const {
    const std::string command = "cd " + quoted(folder_->path()) + " && " + before +
                                quoted(ROKAMAP_PATH) + " " + arguments + " > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    return MapRun{WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(path("out.txt")),
                  file_text(path("err.txt"))};
}

std::string MapTest::run_python(const std::string &script) const {
    write_text_file(path("read_back.py"), script);
    const std::string command = "cd " + quoted(folder_->path()) + " && " +
                                std::string(SYSTEM_PYTHON) + " read_back.py > read_back.txt";
    const int status = std::system(command.c_str());
    EXPECT_EQ(status, 0) << command;
    return status == 0 ? file_text(path("read_back.txt")) : "";
}

SolvedModel solved_map(const std::string &path, const SolverSettings &settings) {
    SolvedModel model;
    const Status status = load_map_model(path, settings, &model);
    EXPECT_TRUE(status.ok()) << path << ": " << status.message();
    return model;
}

MapField evaluated_map(const SolvedModel &model, const MapGrid &grid, int32_t threads) {
    MapField field;
    const Status status = evaluate_map(model, grid, threads, &field);
    EXPECT_TRUE(status.ok()) << status.message();
    return field;
}

const std::vector<double> &table_column(const PointTable &table, const char *name) {
    for (size_t k = 0; k < kPointRealCount; ++k) {
        if (std::strcmp(point_real_name(k), name) == 0) return table.reals[k];
    }
    ADD_FAILURE() << "no column " << name;
    return table.reals[0];
}

size_t point_column(const std::string &name, size_t before) {
    for (size_t k = 0; k < kPointValueNames.size(); ++k) {
        if (name == kPointValueNames[k]) return before + k;
    }
    ADD_FAILURE() << "no point column " << name;
    return 0;
}

std::string example_path(const std::string &name) {
    return std::string(EXAMPLES_DIR) + "/" + name;
}

Status write_figure_file(const std::string &path, const std::string &format,
                         const SolvedModel &model, const MapGrid &grid, const MapField &field,
                         const FigureSettings &settings) {
    OutputFile output;
    Status status = output.open(path);
    if (status.ok()) status = write_figure(output, format, model, grid, field, settings);
    if (status.ok()) status = output.commit();
    return status;
}

double FigureImage::model_x(int32_t x) const {
    const double across = ((x + 0.5) / image.width - frame.x_min) / (frame.x_max - frame.x_min);
    return window.x_min + (window.x_max - window.x_min) * across;
}

double FigureImage::model_y(int32_t y) const {
    const double up = (1.0 - (y + 0.5) / image.height - frame.y_min) / (frame.y_max - frame.y_min);
    return window.y_min + (window.y_max - window.y_min) * up;
}

bool figure_image(const std::string &path, const SolvedModel &model, const MapGrid &grid,
                  const MapField &field, const FigureSettings &settings, FigureImage *figure) {
    const Status written = write_figure_file(path, "png", model, grid, field, settings);
    EXPECT_TRUE(written.ok()) << written.message();
    const bool read = written.ok() && read_png(path, figure->image);
    EXPECT_TRUE(read) << path;
    figure->frame = figure_layout(map_figure_text(model, grid, field, settings,
                                                  map_extremes(grid, field, settings.quantity)))
                        .frame;
    figure->window = grid.window;
    return read;
}
