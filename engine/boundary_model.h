// boundary_model.h: a boundary element model of any size: its elements, images and rock constants
//
// The engine's kernels read a model through its image table (element_images.h); nothing in the
// engine is sized at compile time. roka fills a model from its program blocks with the 32-bit
// values it computed; the modern path fills one in 64-bit reals.
#pragma once

#include <cstdint>
#include <vector>

#include "common/status.h"

// The constants of isotropic plane strain that the kernels use.
struct ElasticConstants {
    double pi;
    // 2 (1 - nu).
    double two_one_minus_nu;
    // 1 / (4 pi (1 - nu)).
    double stress_kernel;
    // 3 - 4 nu.
    double three_minus_four_nu;
    // 1 / (8 pi G (1 - nu)), G the shear modulus.
    double disp_kernel;
};

// The constants of Young's modulus and Poisson's ratio, in 64-bit reals.
ElasticConstants elastic_constants(double youngs_modulus, double poisson_ratio);

// A mirror image maps (x, y) to (x_sign x, y_sign y); the first image of a model is the element
// itself, (1, 1).
struct ImageSign {
    double x_sign, y_sign;
};

// The images of the symmetry codes: x axis 0 or 1 (a mirror across the x axis), y axis 0, 1 (a
// mirror across the y axis) or -1 (a half turn about the origin, with the x-axis mirror). Order:
// the y sign +1 then -1, within it the x sign +1 then -1.
std::vector<ImageSign> symmetry_images(int32_t x_axis_symmetry, int32_t y_axis_symmetry);

// The stress of the rock before the openings (compression positive): uniform, or growing with
// depth, with the stress along the model's axis (z, out of the plane) that plane strain carries.
struct FieldStress {
    bool gravitational = false;
    // Uniform field, and its stress along the axis.
    double sxx = 0.0, syy = 0.0, txy = 0.0, szz = 0.0;
    // Gravitational field: vertical stress per unit of depth, and the horizontal to vertical
    // ratios across the axis (x) and along it (z).
    double unit_weight = 0.0, k_ratio = 0.0, k_ratio_z = 0.0;
    // Gravitational field: constant in-plane stresses added to the gravitational ones (a
    // tectonic horizontal stress, an inclined principal stress).
    double locked_sxx = 0.0, locked_syy = 0.0, locked_txy = 0.0;
    // Depth = depth_at_origin + depth_per_y * y: card models take y as depth (0, 1); a project,
    // drawn with y up, depth = surface_elevation - y (surface_elevation, -1).
    double depth_at_origin = 0.0, depth_per_y = 1.0;
    // The field stress at ordinate y.
    void at(double y, double *field_sxx, double *field_syy, double *field_txy) const;
    // Where a model gives no stress along the axis: the horizontal one across it (szz = sxx,
    // k_ratio_z = k_ratio), the horizontal stress the same in every direction.
    void take_axis_stress_as_horizontal();
    // The field's stress along the axis at ordinate y: szz, or k_ratio_z times the weight of the
    // rock above (the locked-in stresses are in-plane).
    double out_of_plane_at(double y) const;
    // The total stress along the axis at ordinate y where the in-plane total stresses are (sxx,
    // syy): plane strain holds the axial strain at the field's, so the openings change it by
    // nu times their change of sxx + syy.
    double plane_strain_szz(double y, double poisson_ratio, double total_sxx,
                            double total_syy) const;
};

// A stress (press_x, press_y) applied to elements first..last (numbered from 1) as tractions.
struct AppliedStressRun {
    int32_t first, last;
    double press_x, press_y;
};

// A horizontal ground surface free of traction at y = elevation, the rock below it; absent, the
// rock fills the plane.
struct GroundSurface {
    bool present = false;
    double elevation = 0.0;
};

struct BoundaryModel {
    // Element j's ends; the rock lies to the left of the way from start to end.
    std::vector<double> start_x, start_y, end_x, end_y;
    // Element j's unit normal (-dy / L, dx / L), pointing into the rock, and its length L.
    std::vector<double> norm_x, norm_y, length;
    // The images every element acts through, the element itself first: 1, 2 or 4.
    std::vector<ImageSign> images;
    ElasticConstants constants{};
    FieldStress field;
    // Applied stresses, each added in turn; an element may carry several.
    std::vector<AppliedStressRun> applied;
    GroundSurface ground;

    int32_t element_count() const { return static_cast<int32_t>(start_x.size()); }
    // Appends an element from its ends; its normal and length are computed in 64-bit reals.
    void add_element(double x1, double y1, double x2, double y2);
};

// What a ground surface asks of a model: only the mirror across the y axis (the surface is no
// plane of symmetry of the others), and every element in the rock, at most an end on the
// surface. A model without a ground passes.
Status check_ground_surface(const BoundaryModel &model);
