// rock.h: the modern path's face for programs and bindings: a model read or built, solved, and
// its solution evaluated at points, on the boundary and along lines; every fault a Status
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/progress.h"
#include "common/status.h"
#include "engine/boundary_solver.h"
#include "project/project.h"
#include "rocklib/map_field.h"
#include "rocklib/point_values.h"
#include "rocklib/query_line.h"
#include "rocklib/solved_model.h"

// Values of many points, column by column: the reals of the point columns (point_real_name)
// and the failure kinds. A point not in the rock, or where the kernels have no finite value,
// has `valid` 0 and NaN reals.
struct PointTable {
    std::vector<uint8_t> valid;
    // 1 within one element length of an element or an image; empty for the boundary's own.
    std::vector<uint8_t> near_boundary;
    std::array<std::vector<double>, kPointRealCount> reals;
    std::vector<FailureKind> failure;
};

// The boundary table's values: per element, the place columns (kBoundaryPlaceNames) and the
// values at its midpoint.
struct BoundaryTable {
    std::vector<std::string> opening;
    std::vector<int32_t> element, opening_element;
    std::vector<double> distance_along, x, y;
    PointTable values;
};

// The columns before a boundary row's point columns: the opening's name, the element's number in
// the model (from 1) and in its opening (from 1), the distance along the opening's elements from
// its first element's start to this one's midpoint, and the midpoint's x and y.
extern const std::vector<const char *> kBoundaryPlaceNames;

// The solvers by the names the command line and the module take.
extern const std::map<std::string, SolverMethod> kSolverMethods;

class RockSolution;

// A model as read or built, not yet solved; copies share it.
class RockModel {
  public:
    // A project file (NAME.toml) or a card model file.
    static Status load(const std::string &path, RockModel *model,
                       const Progress &progress = Progress{});
    // A project file's text, said to be at `path` (for its messages and its drawings' paths).
    static Status from_project_text(const std::string &text, const std::string &path,
                                    RockModel *model);

    const SolvedModel &model() const { return *read_; }
    // Solves the model; it stays as it is, and may be solved again with other settings.
    Status solve(const SolverSettings &settings, RockSolution *solution,
                 const Progress &progress = Progress{}) const;

  private:
    std::shared_ptr<const SolvedModel> read_ = std::make_shared<SolvedModel>();
};

// A solved model; copies share it, and every evaluation leaves it unchanged, so that several
// threads may evaluate one solution.
class RockSolution {
  public:
    const SolvedModel &model() const { return *solved_; }
    // The points (x[k], y[k]) over `threads` threads (0: all cores). Refuses a point not finite.
    Status points(const double *x, const double *y, size_t count, int32_t threads,
                  PointTable *table) const;
    // Every element's midpoint, in the model's order.
    Status boundary(BoundaryTable *table) const;
    // A query line's evenly spaced points.
    Status line(const ProjectQueryLine &line, int32_t threads, QueryLineValues *values) const;
    // A map's grid.
    Status map(const MapGrid &grid, int32_t threads, MapField *field,
               PointEvaluationReport *report = nullptr) const;

  private:
    friend class RockModel;
    std::shared_ptr<const SolvedModel> solved_ = std::make_shared<SolvedModel>();
};

// The table of an evaluated field's points (a line's or a grid's).
PointTable point_table(const MapField &field, bool has_strength);
