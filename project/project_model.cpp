// project_model.cpp: a project turned into the engine's boundary model
#include "project/project_model.h"

#include <cmath>
#include <string>

#include "project/opening_mesh.h"

namespace {
// Runs of consecutive elements (numbered from 1) of `opening` whose piece lies in
// first..last, each with the stress (press_x, press_y).
void add_runs(const OpeningElements &mesh, int32_t opening, int32_t first, int32_t last,
              double press_x, double press_y, std::vector<AppliedStressRun> *runs) {
    int32_t start = -1;
    const int32_t n = static_cast<int32_t>(mesh.elements.size());
    for (int32_t j = 0; j <= n; ++j) {
        const bool in = j < n && mesh.elements[j].opening == opening &&
                        mesh.elements[j].piece >= first && mesh.elements[j].piece <= last;
        if (in && start < 0) start = j;
        if (!in && start >= 0) {
            runs->push_back({start + 1, j, press_x, press_y});
            start = -1;
        }
    }
}
}  // namespace

Status project_boundary_model(const Project &project, BoundaryModel *model,
                              std::vector<int32_t> *opening_of_element) {
    *model = BoundaryModel();
    opening_of_element->clear();
    const double e = project.young_modulus, nu = project.poisson_ratio;
    if (!(std::isfinite(e) && e > 0.0 && nu > -1.0 && nu < 0.5)) {
        return Status::error(
            "the rock's Young's modulus must be positive and its Poisson's "
            "ratio between -1 and 0.5");
    }
    OpeningElements mesh;
    Status status = mesh_openings(project, &mesh);
    if (!status.ok()) return status;
    for (const MeshElement &element : mesh.elements) {
        model->add_element(element.x1, element.y1, element.x2, element.y2);
        opening_of_element->push_back(element.opening);
    }
    model->images = symmetry_images_of(project.mesh.symmetry);
    model->ground.present = project.ground.present;
    model->ground.elevation = project.ground.elevation;
    model->constants = elastic_constants(e, nu);
    const ProjectField &field = project.field;
    model->field.gravitational = field.gravitational;
    if (field.gravitational) {
        model->field.unit_weight = field.unit_weight;
        model->field.k_ratio = field.k_ratio;
        // A ground is the surface the depth is measured from.
        model->field.depth_at_origin =
            project.ground.present ? project.ground.elevation : field.surface_elevation;
        model->field.depth_per_y = -1.0;
    } else {
        model->field.sxx = field.sigma_xx;
        model->field.syy = field.sigma_yy;
        model->field.txy = field.tau_xy;
    }
    for (int32_t o = 0; o < static_cast<int32_t>(project.openings.size()); ++o) {
        const ProjectOpening &opening = project.openings[o];
        const int32_t pieces = mesh.piece_counts[o];
        if (opening.pressure != 0.0) {
            add_runs(mesh, o, 0, pieces - 1, opening.pressure, opening.pressure, &model->applied);
        }
        for (const PieceStress &stress : opening.piece_stresses) {
            if (stress.first < 0 || stress.last < stress.first || stress.last >= pieces) {
                return Status::error(
                    "opening '" + opening.name + "': piece_stresses on pieces " +
                    std::to_string(stress.first) + ".." + std::to_string(stress.last) +
                    ", but its outline has pieces 0.." + std::to_string(pieces - 1));
            }
            add_runs(mesh, o, stress.first, stress.last, stress.sigma_xx, stress.sigma_yy,
                     &model->applied);
        }
    }
    return Status();
}
