// opening_models.cpp: 64-bit boundary models of openings for the engine's solver tests
#include "tests/support/opening_models.h"

#include <algorithm>
#include <cmath>

#include "engine/element_images.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

// Elements of about `element_length` from a to b.
void add_side(BoundaryModel *model, Vertex a, Vertex b, double element_length) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const auto count =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(length / element_length)));
    for (int32_t k = 0; k < count; ++k) {
        const double t1 = static_cast<double>(k) / count, t2 = static_cast<double>(k + 1) / count;
        model->add_element(a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y), a.x + t2 * (b.x - a.x),
                           a.y + t2 * (b.y - a.y));
    }
}
}  // namespace

BoundaryModel rock_model(double sxx, double syy) {
    BoundaryModel model;
    model.images = symmetry_images(0, 0);
    model.constants = elastic_constants(1000.0, 0.25);
    model.field.sxx = sxx;
    model.field.syy = syy;
    return model;
}

void add_ellipse(BoundaryModel *model, double cx, double cy, double a, double b, int32_t count,
                 double first, double last) {
    // Increasing bearings run clockwise.
    for (int32_t k = 0; k < count; ++k) {
        const double t1 = (first + (last - first) * k / count) * kPi / 180.0;
        const double t2 = (first + (last - first) * (k + 1) / count) * kPi / 180.0;
        model->add_element(cx + a * std::sin(t1), cy + b * std::cos(t1), cx + a * std::sin(t2),
                           cy + b * std::cos(t2));
    }
}

void add_polygon(BoundaryModel *model, const std::vector<Vertex> &vertices, double element_length) {
    for (size_t k = 0; k < vertices.size(); ++k) {
        add_side(model, vertices[k], vertices[(k + 1) % vertices.size()], element_length);
    }
}

void add_polyline(BoundaryModel *model, const std::vector<Vertex> &vertices,
                  double element_length) {
    for (size_t k = 0; k + 1 < vertices.size(); ++k) {
        add_side(model, vertices[k], vertices[k + 1], element_length);
    }
}

void add_rectangle(BoundaryModel *model, double x, double y, double width, double height,
                   double element_length) {
    add_polygon(model, {{x, y}, {x, y + height}, {x + width, y + height}, {x + width, y}},
                element_length);
}

void add_d_shape(BoundaryModel *model, double x, double y, double width, double wall,
                 double element_length) {
    const double radius = 0.5 * width;
    add_side(model, {x, y}, {x, y + wall}, element_length);
    const auto arc =
        std::max<int32_t>(2, static_cast<int32_t>(std::lround(kPi * radius / element_length)));
    add_ellipse(model, x + radius, y + wall, radius, radius, arc, 270.0, 450.0);
    add_side(model, {x + width, y + wall}, {x + width, y}, element_length);
    add_side(model, {x + width, y}, {x, y}, element_length);
}

void rock_points(const BoundaryModel &model, double depth, int32_t step, std::vector<double> *x,
                 std::vector<double> *y) {
    for (int32_t j = 0; j < model.element_count(); j += step) {
        x->push_back(0.5 * (model.start_x[j] + model.end_x[j]) + depth * model.norm_x[j]);
        y->push_back(0.5 * (model.start_y[j] + model.end_y[j]) + depth * model.norm_y[j]);
    }
}

std::vector<FieldPointValues<double>> stresses_at(const BoundaryModel &model,
                                                  const std::vector<double> &loads,
                                                  const std::vector<double> &x,
                                                  const std::vector<double> &y) {
    const ImageTable images = make_image_table(model);
    std::vector<double> shear, normal;
    for (size_t j = 0; j < loads.size() / 2; ++j) {
        shear.push_back(loads[2 * j]);
        normal.push_back(loads[2 * j + 1]);
    }
    const SolvedBoundary<double> boundary = {&images, model.constants, shear.data(), normal.data()};
    const std::vector<double> sxx(x.size(), model.field.sxx), syy(x.size(), model.field.syy);
    std::vector<FieldPointValues<double>> values(x.size());
    evaluate_field_points(boundary, static_cast<int32_t>(x.size()), x.data(), y.data(), sxx.data(),
                          syy.data(), values.data(), 0);
    return values;
}
