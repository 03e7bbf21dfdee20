// roka_module.cpp: the Python module's native part: numpy arrays in and out of the library's
// face, its errors as ValueError, the GIL released while a model is read, solved or evaluated
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "common/failure_kind.h"
#include "common/point_columns.h"
#include "engine/memory_budget.h"
#include "rocklib/map_grid.h"
#include "rocklib/map_limits.h"
#include "rocklib/rock.h"

namespace py = pybind11;

namespace {
void raise_on_error(const Status &status) {
    if (!status.ok()) throw py::value_error(status.message());
}

// A numpy array that owns the vector's storage: no copy.
template <typename T>
py::array_t<T> owned_array(std::vector<T> &&values) {
    auto *owned = new std::vector<T>(std::move(values));
    py::capsule release(owned, [](void *p) { delete static_cast<std::vector<T> *>(p); });
    return py::array_t<T>(static_cast<py::ssize_t>(owned->size()), owned->data(), release);
}

// "none", "shear" or "tension"; empty where the table leaves it so: without a strength, and at a
// point with no values.
py::array failure_names(const PointTable &table, bool has_strength) {
    py::list names;
    for (size_t k = 0; k < table.failure.size(); ++k) {
        names.append(has_strength && table.valid[k] != 0 ? failure_kind_name(table.failure[k])
                                                         : "");
    }
    return py::array(names);
}

// The table's columns under the names every table of the package gives them.
void add_point_table(py::dict &out, PointTable &&table, bool has_strength) {
    for (size_t k = 0; k < kPointRealCount; ++k) {
        out[point_real_name(k)] = owned_array(std::move(table.reals[k]));
    }
    out["failure"] = failure_names(table, has_strength);
    // numpy's bool is one byte of 0 or 1, as `valid` holds.
    out["valid"] = owned_array(std::move(table.valid)).attr("view")("bool");
    if (!table.near_boundary.empty()) {
        out["near_boundary"] = owned_array(std::move(table.near_boundary));
    }
}

using Coordinates = py::array_t<double, py::array::c_style | py::array::forcecast>;

py::dict points(const RockSolution &solution, const Coordinates &x, const Coordinates &y,
                int32_t threads) {
    if (x.ndim() != 1 || y.ndim() != 1 || x.size() != y.size()) {
        throw py::value_error("x and y must be one-dimensional arrays of the same length");
    }
    PointTable table;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status =
            solution.points(x.data(), y.data(), static_cast<size_t>(x.size()), threads, &table);
    }
    raise_on_error(status);
    py::dict out;
    out["x"] = x;
    out["y"] = y;
    add_point_table(out, std::move(table), solution.model().has_strength());
    return out;
}

py::dict boundary(const RockSolution &solution) {
    BoundaryTable table;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status = solution.boundary(&table);
    }
    raise_on_error(status);
    py::dict out;
    out["opening"] = py::array(py::cast(table.opening));
    out["element"] = owned_array(std::move(table.element));
    out["opening_element"] = owned_array(std::move(table.opening_element));
    out["distance_along"] = owned_array(std::move(table.distance_along));
    out["x"] = owned_array(std::move(table.x));
    out["y"] = owned_array(std::move(table.y));
    add_point_table(out, std::move(table.values), solution.model().has_strength());
    return out;
}

py::dict line(const RockSolution &solution, std::pair<double, double> from,
              std::pair<double, double> to, int32_t points, int32_t threads) {
    ProjectQueryLine query;
    query.name = "line";
    query.from = {from.first, from.second};
    query.to = {to.first, to.second};
    query.points = points;
    QueryLineValues values;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status = solution.line(query, threads, &values);
    }
    raise_on_error(status);
    py::dict out;
    out["distance"] = owned_array(std::move(values.distance));
    out["x"] = owned_array(std::move(values.points.x));
    out["y"] = owned_array(std::move(values.points.y));
    add_point_table(out, point_table(values.field, solution.model().has_strength()),
                    solution.model().has_strength());
    out["near_boundary"] = owned_array(std::move(values.points.near_boundary));
    out["crossings"] = owned_array(std::move(values.crossings));
    return out;
}

// The default map's grid (rokamap's window around the whole mirrored boundary, about side x side
// points with square cells), row by row from y_min, with its shape and window.
py::dict map(const RockSolution &solution, int32_t side, int32_t threads) {
    if (side < 2 || side > kMaxGridSide) {
        throw py::value_error("side must be from 2 to " + std::to_string(kMaxGridSide));
    }
    const SolvedModel &model = solution.model();
    MapGrid grid;
    MapField field;
    Status status;
    {
        py::gil_scoped_release unlocked;
        grid.window = default_window(model);
        square_cell_grid(grid.window, side, grid.columns, grid.rows);
        grid = make_grid(grid.window, grid.columns, grid.rows, model);
        status = solution.map(grid, threads, &field);
    }
    raise_on_error(status);
    py::dict out;
    out["columns"] = grid.columns;
    out["rows"] = grid.rows;
    out["window"] =
        py::make_tuple(grid.window.x_min, grid.window.x_max, grid.window.y_min, grid.window.y_max);
    out["x"] = owned_array(std::move(grid.x));
    out["y"] = owned_array(std::move(grid.y));
    add_point_table(out, point_table(field, model.has_strength()), model.has_strength());
    out["near_boundary"] = owned_array(std::move(grid.near_boundary));
    return out;
}

RockSolution solve(const RockModel &model, const std::string &solver, double memory_budget_gib,
                   int32_t threads) {
    SolverSettings settings;
    const auto method = kSolverMethods.find(solver);
    if (method == kSolverMethods.end()) {
        throw py::value_error("solver " + solver +
                              ": not one of auto, dense, iterative, multipole");
    }
    if (!(std::isfinite(memory_budget_gib) && memory_budget_gib > 0.0 &&
          memory_budget_gib * static_cast<double>(kGibibyte) < 1.8e19)) {
        throw py::value_error("memory_budget_gib must be a positive number of GiB");
    }
    if (threads < 0) throw py::value_error("threads must be 0 (all cores) or more");
    settings.method = method->second;
    settings.memory_budget = static_cast<uint64_t>(memory_budget_gib * kGibibyte);
    settings.threads = threads;
    RockSolution solution;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status = model.solve(settings, &solution);
    }
    raise_on_error(status);
    return solution;
}

RockModel load(const std::string &path) {
    RockModel model;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status = RockModel::load(path, &model);
    }
    raise_on_error(status);
    return model;
}

RockModel from_project_text(const std::string &text, const std::string &path) {
    RockModel model;
    Status status;
    {
        py::gil_scoped_release unlocked;
        status = RockModel::from_project_text(text, path, &model);
    }
    raise_on_error(status);
    return model;
}
}  // namespace

PYBIND11_MODULE(_roka, m) {
    m.doc() = "The native part of the roka module: models read, solved and evaluated.";
    m.def("load", &load, py::arg("path"), "Reads a project file (NAME.toml) or a card model.");
    m.def(
        "point_columns", [] { return kPointValueNames; },
        "The names of a point's value columns, as every table gives them.");
    m.def(
        "boundary_place_columns", [] { return kBoundaryPlaceNames; },
        "The names of the boundary table's columns before the point columns.");
    py::class_<RockModel>(m, "Model")
        .def_static("from_project_text", &from_project_text, py::arg("text"), py::arg("path"))
        .def_property_readonly("title", [](const RockModel &r) { return r.model().title; })
        .def_property_readonly("element_count",
                               [](const RockModel &r) { return r.model().element_count(); })
        .def("solve", &solve, py::arg("solver") = "auto", py::arg("memory_budget_gib") = 8.0,
             py::arg("threads") = 0);
    py::class_<RockSolution>(m, "Solution")
        .def_property_readonly("has_strength",
                               [](const RockSolution &s) { return s.model().has_strength(); })
        .def("points", &points, py::arg("x"), py::arg("y"), py::arg("threads") = 0)
        .def("boundary", &boundary)
        .def("map", &map, py::arg("side") = 200, py::arg("threads") = 0)
        .def("line", &line, py::arg("start"), py::arg("end"), py::arg("points"),
             py::arg("threads") = 0);
}
