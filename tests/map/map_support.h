// map_support.h: temporary model files, loaded maps and whole runs of rokamap for the tests
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "rocklib/map_field.h"
#include "rocklib/map_grid.h"
#include "rocklib/rock.h"
#include "rocklib/solved_model.h"
#include "rokamap/map_plot.h"
#include "tests/support/files.h"
#include "tests/support/png_reader.h"

// What a run of the rokamap program left.
struct MapRun {
    int exit_status;
    std::string out, err;
};

// Gives each test its own folder and keeps the reader's console lines out of the test log.
class MapTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    std::string path(const std::string &name) const { return folder_->file(name); }
    // Writes `text` as the model file `name` in the test's directory and returns its path.
    std::string write_model(const std::string &name, const std::string &text) const;
    // Runs the built rokamap in the test's directory with `arguments`, after the shell command
    // text `before` (a limit, or a command that runs rokamap as another user).
    MapRun run_rokamap(const std::string &arguments, const std::string &before = "") const;
    // Runs the Python `script` (Debian's, with pandas and VTK) in the test's directory, where it
    // reads the outputs by their names; its standard output, and "" when it fails the test.
    std::string run_python(const std::string &script) const;
    std::unique_ptr<TempFolder> folder_;
};

// The model at `path` loaded and solved; a failure fails the test that asked for it.
SolvedModel solved_map(const std::string &path, const SolverSettings &settings = SolverSettings());

// The grid's values as a run of rokamap evaluates them; a failure fails the test.
MapField evaluated_map(const SolvedModel &model, const MapGrid &grid, int32_t threads);

// The figure written to `path` in `format` and put in place, as a run of rokamap writes it.
Status write_figure_file(const std::string &path, const std::string &format,
                         const SolvedModel &model, const MapGrid &grid, const MapField &field,
                         const FigureSettings &settings);

// Where point column `name` (of kPointValueNames) stands in a row that has `before` columns
// ahead of the point columns.
size_t point_column(const std::string &name, size_t before);

// The reals of point table `table` in its column `name` (point_real_name); a missing name fails
// the test.
const std::vector<double> &table_column(const PointTable &table, const char *name);

// A map's figure written as a PNG at `path` and read back, and where its pixels lie.
struct FigureImage {
    RgbImage image;
    // The frame on the page, and the model's window it shows.
    PageBox frame;
    MapWindow window;
    // The model's x and y at the centre of pixel (x, y).
    double model_x(int32_t x) const;
    double model_y(int32_t y) const;
};
// False, failing the test, when the figure is not written or not read back.
bool figure_image(const std::string &path, const SolvedModel &model, const MapGrid &grid,
                  const MapField &field, const FigureSettings &settings, FigureImage *figure);

// Path of a bundled example model.
std::string example_path(const std::string &name);

// A circle of radius 1 about the origin in 40 elements, field (5, 10), UCS 100, m 10, s 1:
// the accuracy table's biaxial case with a strength assessment.
extern const char *const kKirschModel;
