// hard_shapes.cpp: the hard shapes of the fast solvers' tests, element by element
#include "tests/support/hard_shapes.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;

// A path of straight pieces and arcs, each divided into elements of about `step`.
struct Path {
    BoundaryModel *model;
    double step;
    void line(double x1, double y1, double x2, double y2) const {
        const int32_t count =
            std::max<int32_t>(1, static_cast<int32_t>(std::lround(std::hypot(x2 - x1, y2 - y1) / step)));
        for (int32_t k = 0; k < count; ++k) {
            const double a = double(k) / count, b = double(k + 1) / count;
            model->add_element(x1 + (x2 - x1) * a, y1 + (y2 - y1) * a, x1 + (x2 - x1) * b,
                               y1 + (y2 - y1) * b);
        }
    }
    // Angles in radians, from `from` to `to` (clockwise when to < from).
    void arc(double cx, double cy, double r, double from, double to) const {
        const int32_t count = std::max<int32_t>(
            1, static_cast<int32_t>(std::lround(std::fabs(to - from) * r / step)));
        for (int32_t k = 0; k < count; ++k) {
            const double a = from + (to - from) * k / count;
            const double b = from + (to - from) * (k + 1) / count;
            model->add_element(cx + r * std::cos(a), cy + r * std::sin(a), cx + r * std::cos(b),
                               cy + r * std::sin(b));
        }
    }
    // A rectangle clockwise, so that the rock lies outside.
    void rectangle(double x0, double y0, double x1, double y1) const {
        line(x0, y0, x0, y1);
        line(x0, y1, x1, y1);
        line(x1, y1, x1, y0);
        line(x1, y0, x0, y0);
    }
};

// The boundary's length, for the element size.
double perimeter(HardShape shape) {
    switch (shape) {
        case HardShape::kRectangle:
        case HardShape::kSurveyRectangle:
            return 68.0;
        case HardShape::kSquareQuarter:
            return 10.0;
        case HardShape::kDShape:
            return 4.0 + 5.0 + 2.0 * kPi;
        case HardShape::kCollinearDrifts:
            return 3.0 * 18.0;
        case HardShape::kNarrowPillar:
            return 32.0;
        case HardShape::kThinSlot:
            return 20.2;
    }
    return 1.0;
}
}  // namespace

std::vector<HardShapeCase> hard_shapes() {
    return {{HardShape::kRectangle, "Rectangle"},
            {HardShape::kSquareQuarter, "SquareQuarter"},
            {HardShape::kDShape, "DShape"},
            {HardShape::kCollinearDrifts, "CollinearDrifts"},
            {HardShape::kNarrowPillar, "NarrowPillar"},
            {HardShape::kThinSlot, "ThinSlot"},
            {HardShape::kSurveyRectangle, "SurveyRectangle"}};
}

BoundaryModel hard_shape_model(HardShape shape, int32_t elements) {
    BoundaryModel model;
    model.images = symmetry_images(0, 0);
    model.constants = elastic_constants(1000.0, 0.25);
    model.field.sxx = 10.0;
    model.field.syy = 20.0;
    model.field.txy = 4.0;
    const Path path{&model, perimeter(shape) / elements};
    switch (shape) {
        case HardShape::kRectangle:
            path.rectangle(0.0, 0.0, 14.0, 20.0);
            break;
        case HardShape::kSurveyRectangle:
            path.rectangle(500000.0, 7000000.0, 500014.0, 7000020.0);
            break;
        case HardShape::kSquareQuarter:
            // Mirrors across both axes make the whole square; a quarter model has no shear
            // field.
            model.images = symmetry_images(1, 1);
            model.field.txy = 0.0;
            path.line(0.0, 5.0, 5.0, 5.0);
            path.line(5.0, 5.0, 5.0, 0.0);
            break;
        case HardShape::kDShape:
            path.line(2.0, 0.0, -2.0, 0.0);
            path.line(-2.0, 0.0, -2.0, 2.5);
            path.arc(0.0, 2.5, 2.0, kPi, 0.0);
            path.line(2.0, 2.5, 2.0, 0.0);
            break;
        case HardShape::kCollinearDrifts:
            for (int32_t d = 0; d < 3; ++d) path.rectangle(15.0 * d, 0.0, 15.0 * d + 5.0, 4.0);
            break;
        case HardShape::kNarrowPillar:
            path.rectangle(0.0, 0.0, 4.0, 4.0);
            path.rectangle(4.2, 0.0, 8.2, 4.0);
            break;
        case HardShape::kThinSlot:
            path.rectangle(0.0, 0.0, 10.0, 0.1);
            break;
    }
    return model;
}

void rock_points(const BoundaryModel &model, int32_t per_side, std::vector<double> *x,
                 std::vector<double> *y) {
    const auto [x_low, x_high] = std::minmax_element(model.start_x.begin(), model.start_x.end());
    const auto [y_low, y_high] = std::minmax_element(model.start_y.begin(), model.start_y.end());
    const double width = *x_high - *x_low, height = *y_high - *y_low;
    const double size = std::max(width, height), margin = 0.01 * size;
    for (int32_t i = 0; i < per_side; ++i) {
        for (int32_t j = 0; j < per_side; ++j) {
            const double px = *x_low - 0.25 * size + 1.5 * size * (i + 0.37) / per_side;
            const double py = *y_low - 0.25 * size + 1.5 * size * (j + 0.61) / per_side;
            // Inside: a ray to +x crosses the boundary an odd number of times; near: within
            // the margin of an element.
            bool inside = false, near = false;
            for (int32_t e = 0; e < model.element_count(); ++e) {
                const double ax = model.start_x[e], ay = model.start_y[e];
                const double bx = model.end_x[e], by = model.end_y[e];
                if ((ay > py) != (by > py) && px < ax + (py - ay) * (bx - ax) / (by - ay)) {
                    inside = !inside;
                }
                const double dx = bx - ax, dy = by - ay;
                const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) /
                                                (dx * dx + dy * dy), 0.0, 1.0);
                near = near || std::hypot(px - ax - t * dx, py - ay - t * dy) < margin;
            }
            if (inside || near) continue;
            x->push_back(px);
            y->push_back(py);
        }
    }
}
