// rock.cpp: the modern path's face: a model read or built, solved, and its solution evaluated
#include "rocklib/rock.h"

#include <cmath>
#include <limits>
#include <utility>

#include "project/project_file.h"

const std::vector<const char *> kBoundaryPlaceNames = {
    "opening", "element", "opening_element", "distance_along", "x", "y"};

const std::map<std::string, SolverMethod> kSolverMethods = {
    {"auto", SolverMethod::kAuto},
    {"dense", SolverMethod::kDense},
    {"iterative", SolverMethod::kIterative},
    {"multipole", SolverMethod::kMultipole},
};

namespace {
template <typename Values>
void add_point(PointTable &table, bool valid, const Values &v, bool has_strength, double ratio,
               double angle) {
    table.valid.push_back(valid ? 1 : 0);
    if (!valid) {
        for (std::vector<double> &column : table.reals) {
            column.push_back(std::numeric_limits<double>::quiet_NaN());
        }
        table.failure.push_back(FailureKind::kNone);
        return;
    }
    const PointColumnValues values = point_column_values(v, has_strength, ratio, angle);
    for (size_t k = 0; k < kPointRealCount; ++k) table.reals[k].push_back(values.reals[k]);
    table.failure.push_back(values.failure);
}

void reserve(PointTable &table, size_t count) {
    table.valid.reserve(count);
    for (std::vector<double> &column : table.reals) column.reserve(count);
    table.failure.reserve(count);
}
}  // namespace

PointTable point_table(const MapField &field, bool has_strength) {
    PointTable table;
    reserve(table, field.valid.size());
    for (size_t k = 0; k < field.valid.size(); ++k) {
        add_point(table, field.valid[k] != 0, field.values[k], has_strength,
                  field.strength_ratio[k], field.fail_angle[k]);
    }
    return table;
}

Status RockModel::load(const std::string &path, RockModel *model, const Progress &progress) {
    auto read = std::make_shared<SolvedModel>();
    const Status status = read_solved_model(path, read.get(), progress);
    if (!status.ok()) return status;
    model->read_ = std::move(read);
    return Status();
}

Status RockModel::from_project_text(const std::string &text, const std::string &path,
                                    RockModel *model) {
    Project project;
    Status status = read_project_text(text, path, &project);
    auto read = std::make_shared<SolvedModel>();
    if (status.ok()) status = build_solved_model(project, read.get());
    if (!status.ok()) return status;
    model->read_ = std::move(read);
    return Status();
}

Status RockModel::solve(const SolverSettings &settings, RockSolution *solution,
                        const Progress &progress) const {
    auto solved = std::make_shared<SolvedModel>(*read_);
    const Status status = solve_model(settings, solved.get(), progress);
    if (!status.ok()) return status;
    solution->solved_ = std::move(solved);
    return Status();
}

Status RockSolution::points(const double *x, const double *y, size_t count, int32_t threads,
                            PointTable *table) const {
    MapGrid points;
    points.columns = static_cast<int32_t>(count);
    points.rows = 1;
    for (size_t k = 0; k < count; ++k) {
        if (!std::isfinite(x[k]) || !std::isfinite(y[k])) {
            return Status::error("point " + std::to_string(k) +
                                 " (from 0): its x and y must be "
                                 "finite numbers");
        }
    }
    points.x.assign(x, x + count);
    points.y.assign(y, y + count);
    place_scattered_points(points, *solved_);
    MapField field;
    const Status status = map(points, threads, &field);
    if (!status.ok()) return status;
    *table = point_table(field, solved_->has_strength());
    table->near_boundary = std::move(points.near_boundary);
    return Status();
}

Status RockSolution::boundary(BoundaryTable *table) const {
    const SolvedModel &m = *solved_;
    BoundaryTable t;
    const size_t openings = m.opening_names.size();
    std::vector<int32_t> count(openings, 0);
    std::vector<double> length(openings, 0.0);
    reserve(t.values, static_cast<size_t>(m.element_count()));
    for (int32_t j = 0; j < m.element_count(); ++j) {
        const int32_t o = m.opening_of_element[j];
        const double element = m.elements.length[j];
        t.opening.push_back(m.opening_names[o]);
        t.element.push_back(j + 1);
        t.opening_element.push_back(++count[o]);
        t.distance_along.push_back(length[o] + 0.5 * element);
        length[o] += element;
        t.x.push_back(0.5 * (m.elements.start_x[j] + m.elements.end_x[j]));
        t.y.push_back(0.5 * (m.elements.start_y[j] + m.elements.end_y[j]));
        const BoundaryValues &shown = m.boundary[j];
        add_point(t.values, true, m.boundary_points[j], m.has_strength(), shown.strength_ratio,
                  shown.fail_angle);
    }
    *table = std::move(t);
    return Status();
}

Status RockSolution::line(const ProjectQueryLine &line, int32_t threads,
                          QueryLineValues *values) const {
    return evaluate_query_line(*solved_, line, threads, values);
}

Status RockSolution::map(const MapGrid &grid, int32_t threads, MapField *field,
                         PointEvaluationReport *report) const {
    return evaluate_map(*solved_, grid, threads, field, report);
}
