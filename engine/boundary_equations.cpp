// boundary_equations.cpp: the boundary equations of a model in 64-bit reals and the values on the
// boundary once they are solved
#include "engine/boundary_equations.h"

#include <algorithm>
#include <string>

#include "engine/point_evaluation.h"
#include "engine/point_kernels.h"
#include "engine/point_stresses.h"

namespace {
double midpoint_x(const BoundaryModel &model, int32_t i) {
    return 0.5 * (model.start_x[i] + model.end_x[i]);
}
double midpoint_y(const BoundaryModel &model, int32_t i) {
    return 0.5 * (model.start_y[i] + model.end_y[i]);
}

// The frame of element i: axis 1 along it, (ny, -nx), axis 2 along its normal.
void element_frame(const BoundaryModel &model, int32_t i, double *rc, double *rs) {
    const double nx = model.norm_x[i];
    const double ny = model.norm_y[i];
    *rc = 2.0 * ny * ny - 1.0;
    *rs = 2.0 * nx * ny;
}
// A stress in element i's frame: along it (11), along its normal (22), and the shear (12).
struct FrameStress {
    double s11, s22, s12;
};

// The field stress at ordinate y turned into element i's frame.
FrameStress field_in_frame(const BoundaryModel &model, int32_t i, double y) {
    double sxx, syy, txy;
    model.field.at(y, &sxx, &syy, &txy);
    const double nx = model.norm_x[i];
    const double ny = model.norm_y[i];
    return {sxx * ny * ny + syy * nx * nx - 2.0 * txy * nx * ny,
            sxx * nx * nx + syy * ny * ny + 2.0 * txy * nx * ny,
            (sxx - syy) * nx * ny + txy * (ny * ny - nx * nx)};
}
}  // namespace

std::vector<double> boundary_rhs(const BoundaryModel &model) {
    const int32_t n = model.element_count();
    std::vector<double> rhs(2 * static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const FrameStress field = field_in_frame(model, i, midpoint_y(model, i));
        rhs[2 * i] = 2.0 * field.s12;
        rhs[2 * i + 1] = 2.0 * field.s22;
    }
    for (const AppliedStressRun &applied : model.applied) {
        const double difference = applied.press_x - applied.press_y;
        for (int32_t j = applied.first - 1; j < applied.last; ++j) {
            const double nx = model.norm_x[j];
            rhs[2 * j] -= 2.0 * difference * nx * model.norm_y[j];
            rhs[2 * j + 1] -= 2.0 * (difference * nx * nx + applied.press_y);
        }
    }
    return rhs;
}

int32_t equation_block(const BoundaryModel &model, const ImageTable &images, int32_t row_begin,
                       int32_t row_end, int32_t col_begin, int32_t col_end, double *out,
                       int64_t ld) {
    PointTerms terms;
    double xx_s[kBlockElements], xx_n[kBlockElements], yy_s[kBlockElements];
    double yy_n[kBlockElements], xy_s[kBlockElements], xy_n[kBlockElements];
    const InfluenceRows<double> rows = {xx_s, xx_n, yy_s, yy_n, xy_s, xy_n};
    for (int32_t i = row_begin; i < row_end; ++i) {
        double rc, rs;
        element_frame(model, i, &rc, &rs);
        double *shear_row = out + 2 * static_cast<int64_t>(i - row_begin);
        for (int32_t first = col_begin; first < col_end; first += kBlockElements) {
            const ElementBlock block = {first, std::min(col_end, first + kBlockElements)};
            if (point_terms(images, block, midpoint_x(model, i), midpoint_y(model, i), &terms) !=
                kNoSlot) {
                return i;
            }
            const bool own = i >= block.first && i < block.last;
            point_influence(images, model.constants, terms, rc, rs,
                            own ? own_slot(images, i) : kNoSlot, rows);
            for (int32_t j = block.first; j < block.last; ++j) {
                const int32_t e = j - block.first;
                double *column = shear_row + 2 * static_cast<int64_t>(j - col_begin) * ld;
                column[0] = xy_s[e];
                column[1] = yy_s[e];
                column[ld] = xy_n[e];
                column[ld + 1] = yy_n[e];
            }
        }
    }
    return -1;
}

Status end_point_error(int32_t point) {
    return Status::error("the midpoint of element " + std::to_string(point + 1) +
                         " lies on an end of an element or image: check the boundary for "
                         "elements that overlap");
}

Status boundary_values(const BoundaryModel &model, const ImageTable &images,
                       const std::vector<double> &loads, const PointEvaluationSettings &settings,
                       std::vector<BoundaryPointValues> *values, PointEvaluationReport *report) {
    const int32_t n = model.element_count();
    std::vector<double> load_shear(n), load_normal(n);
    for (int32_t j = 0; j < n; ++j) {
        load_shear[j] = loads[2 * j];
        load_normal[j] = loads[2 * j + 1];
    }
    std::vector<PointRequest<double>> points(n);
    for (int32_t i = 0; i < n; ++i) {
        PointRequest<double> &point = points[i];
        point.x = midpoint_x(model, i);
        point.y = midpoint_y(model, i);
        element_frame(model, i, &point.rc, &point.rs);
        point.self_element = i;
        const FrameStress field = field_in_frame(model, i, point.y);
        point.a = 2.0 * field.s11;
        point.b = 2.0 * field.s22;
        point.t = 2.0 * field.s12;
    }
    std::vector<PointSums<double>> sums(n);
    const SolvedBoundary<double> boundary = {&images, model.constants, load_shear.data(),
                                             load_normal.data()};
    PointEvaluationReport own_report;
    const Status status = evaluate_points_checked(boundary, n, points.data(), sums.data(), settings,
                                                  report != nullptr ? report : &own_report);
    if (!status.ok()) return status;
    values->assign(n, BoundaryPointValues{});
    for (int32_t i = 0; i < n; ++i) {
        if (sums[i].finite == 0) return end_point_error(i);
        // From the element's frame (axis 1 along it, axis 2 along its normal) to x and y.
        const double nx = model.norm_x[i];
        const double ny = model.norm_y[i];
        const double s11 = 0.5 * sums[i].a, s22 = 0.5 * sums[i].b, s12 = 0.5 * sums[i].t;
        BoundaryPointValues &v = (*values)[i];
        v.sxx = s11 * ny * ny + s22 * nx * nx + 2.0 * s12 * nx * ny;
        v.syy = s11 * nx * nx + s22 * ny * ny - 2.0 * s12 * nx * ny;
        v.txy = (s22 - s11) * nx * ny + s12 * (ny * ny - nx * nx);
        principal_stresses(2.0 * v.sxx, 2.0 * v.syy, 2.0 * v.txy, &v.stress_1, &v.stress_3,
                           &v.stress_dir);
        v.disp_x = sums[i].disp_x;
        v.disp_y = sums[i].disp_y;
    }
    return Status();
}
