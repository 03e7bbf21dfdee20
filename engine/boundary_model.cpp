// boundary_model.cpp: elastic constants, symmetry images and elements of a boundary model
#include "engine/boundary_model.h"

#include <cmath>
#include <cstdio>

ElasticConstants elastic_constants(double youngs_modulus, double poisson_ratio) {
    const double nu = poisson_ratio;
    ElasticConstants constants{};
    constants.pi = 3.14159265358979323846;
    constants.two_one_minus_nu = 2.0 * (1.0 - nu);
    constants.stress_kernel = 1.0 / (4.0 * constants.pi * (1.0 - nu));
    constants.three_minus_four_nu = 3.0 - 4.0 * nu;
    const double shear_modulus = youngs_modulus / (2.0 * (1.0 + nu));
    constants.disp_kernel = 1.0 / (8.0 * constants.pi * shear_modulus * (1.0 - nu));
    return constants;
}

std::vector<ImageSign> symmetry_images(int32_t x_axis_symmetry, int32_t y_axis_symmetry) {
    const bool half_turn = y_axis_symmetry == -1;
    std::vector<ImageSign> images;
    for (int32_t y_pass = 0; y_pass <= x_axis_symmetry; ++y_pass) {
        const double y_sign = y_pass == 0 ? 1.0 : -1.0;
        if (half_turn) {
            images.push_back({y_sign, y_sign});
            continue;
        }
        for (int32_t x_pass = 0; x_pass <= y_axis_symmetry; ++x_pass) {
            images.push_back({x_pass == 0 ? 1.0 : -1.0, y_sign});
        }
    }
    return images;
}

void BoundaryModel::add_element(double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double l = std::hypot(dx, dy);
    start_x.push_back(x1);
    start_y.push_back(y1);
    end_x.push_back(x2);
    end_y.push_back(y2);
    norm_x.push_back(-dy / l);
    norm_y.push_back(dx / l);
    length.push_back(l);
}

void FieldStress::at(double y, double *field_sxx, double *field_syy, double *field_txy) const {
    if (gravitational) {
        const double vertical = unit_weight * (depth_at_origin + depth_per_y * y);
        *field_syy = vertical + locked_syy;
        *field_sxx = k_ratio * vertical + locked_sxx;
        *field_txy = locked_txy;
    } else {
        *field_sxx = sxx;
        *field_syy = syy;
        *field_txy = txy;
    }
}

void FieldStress::take_axis_stress_as_horizontal() {
    szz = sxx;
    k_ratio_z = k_ratio;
}

double FieldStress::out_of_plane_at(double y) const {
    return gravitational ? k_ratio_z * unit_weight * (depth_at_origin + depth_per_y * y) : szz;
}

double FieldStress::plane_strain_szz(double y, double poisson_ratio, double total_sxx,
                                     double total_syy) const {
    double field_sxx, field_syy, field_txy;
    at(y, &field_sxx, &field_syy, &field_txy);
    return out_of_plane_at(y) + poisson_ratio * ((total_sxx - field_sxx) + (total_syy - field_syy));
}

Status check_ground_surface(const BoundaryModel &model) {
    if (!model.ground.present) return Status();
    if (!std::isfinite(model.ground.elevation)) {
        return Status::error("the ground surface's elevation is not a finite number");
    }
    for (const ImageSign &image : model.images) {
        if (image.y_sign != 1.0) {
            return Status::error(
                "a model with a ground surface may have mirror symmetry across the y axis "
                "only: the mirror across the x axis and the half turn do not keep the surface");
        }
    }
    const double top = model.ground.elevation;
    for (int32_t j = 0; j < model.element_count(); ++j) {
        const double y1 = model.start_y[j], y2 = model.end_y[j];
        if (y1 > top || y2 > top || (y1 == top && y2 == top)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "element %d %s the ground surface at y = %.10g: the rock lies below it",
                          j + 1, y1 == top && y2 == top ? "lies along" : "rises above", top);
            return Status::error(text);
        }
    }
    return Status();
}
