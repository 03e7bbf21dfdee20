// map_model.cpp: reads the model, solves its loads in 64-bit reals and collects its boundary
#include "rokamap/map_model.h"

#include <cmath>

#include "analysis/card_model.h"
#include "project/project_file.h"
#include "project/project_model.h"
#include "rokamap/map_limits.h"

namespace {
// The images of the model, each directed with the rock on its left: a mirror image reverses the
// direction of travel, so its ends are swapped.
std::vector<BoundarySegment> image_segments(const MapModel &model) {
    const ImageTable &images = model.images;
    std::vector<BoundarySegment> segments;
    segments.reserve(images.slot_count);
    for (int32_t k = 0; k < images.slot_count; ++k) {
        const int32_t element = k / images.image_count;
        BoundarySegment segment{images.start_x[k],
                                images.start_y[k],
                                images.end_x[k],
                                images.end_y[k],
                                model.elements.length[element],
                                element};
        if (images.p[k] < 0.0) {
            std::swap(segment.x1, segment.x2);
            std::swap(segment.y1, segment.y2);
        }
        segments.push_back(segment);
    }
    return segments;
}

// The elements of the card model in 64-bit reals from the ends the reader generated, with its
// images, rock constants, field and applied stresses.
BoundaryModel boundary_model_of(const CardModel &card) {
    BoundaryModel model;
    for (size_t j = 0; j < card.start_x.size(); ++j) {
        model.add_element(card.start_x[j], card.start_y[j], card.end_x[j], card.end_y[j]);
    }
    model.images = symmetry_images(card.x_axis_symmetry, card.y_axis_symmetry);
    model.constants = elastic_constants(card.youngs_modulus, card.poisson_ratio);
    model.field.gravitational = card.field_stress_mode != 1;
    model.field.sxx = card.uniform_sxx;
    model.field.syy = card.uniform_syy;
    model.field.unit_weight = card.unit_weight;
    model.field.k_ratio = card.k_ratio;
    for (const AppliedStress &applied : card.applied_stresses) {
        model.applied.push_back({applied.first, applied.last, applied.press_x, applied.press_y});
    }
    return model;
}

// The values the figure shows at every midpoint, with the strength factor of each.
void assess_boundary(MapModel *model) {
    model->boundary.clear();
    for (const BoundaryPointValues &v : model->boundary_points) {
        double stress_1 = v.stress_1, ratio = 0.0, angle = 0.0;
        if (model->has_strength()) {
            assess_strength(model->strength, stress_1, v.stress_3, ratio, angle);
        }
        model->boundary.push_back(
            BoundaryValues{stress_1, v.stress_3, ratio, angle, std::hypot(v.disp_x, v.disp_y)});
    }
}

// The card model at `path`: its elements from roka's reader, y being depth in a gravitational
// field; no units.
Status card_map_model(const std::string &path, MapModel *m) {
    const CardModel card = read_card_model(path.c_str(), kMaxMapElements);
    if (card.start_x.empty()) {
        return Status::error("the model has no boundary elements: there is nothing to map");
    }
    m->title = card.title;
    m->gravitational = card.field_stress_mode != 1;
    m->depth_axis = m->gravitational;
    if (card.ucs != 0.0f) m->strength = original_hoek_brown(card.ucs, card.hb_m, card.hb_s);
    m->elements = boundary_model_of(card);
    m->young_modulus = card.youngs_modulus;
    m->poisson_ratio = card.poisson_ratio;
    return Status();
}

// The project file at `path`: its openings meshed in 64-bit reals, drawn with y up.
Status project_map_model(const std::string &path, MapModel *m) {
    Project project;
    Status status = read_project(path, &project);
    if (!status.ok()) return status;
    std::vector<int32_t> opening_of_element;
    status = project_boundary_model(project, &m->elements, &opening_of_element);
    if (!status.ok()) return status;
    m->title = project.title;
    m->gravitational = project.field.gravitational;
    m->strength = project.strength.rock;
    m->given_strength = project.strength;
    m->young_modulus = project.young_modulus;
    m->poisson_ratio = project.poisson_ratio;
    m->units = project.units;
    m->query_lines = project.query_lines;
    for (const ProjectOpening &opening : project.openings) {
        if (opening.source == ProjectOpening::Source::kDxf) m->drawings.push_back(opening.dxf_path);
    }
    return Status();
}
}  // namespace

bool is_project_file(const std::string &path) {
    const std::string extension = ".toml";
    return path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

Status load_map_model(const std::string &path, const SolverSettings &settings, MapModel *model) {
    MapModel &m = *model;
    m = MapModel{};
    Status status = is_project_file(path) ? project_map_model(path, &m) : card_map_model(path, &m);
    if (!status.ok()) return status;
    m.images = make_image_table(m.elements);
    std::vector<double> loads;
    status = solve_boundary_loads(m.elements, m.images, settings, &loads, &m.solver);
    if (!status.ok()) return status;
    const int32_t n = m.element_count();
    m.load_shear.resize(n);
    m.load_normal.resize(n);
    for (int32_t j = 0; j < n; ++j) {
        m.load_shear[j] = loads[2 * j];
        m.load_normal[j] = loads[2 * j + 1];
    }
    PointEvaluationSettings evaluation;
    evaluation.threads = settings.threads;
    status = boundary_values(m.elements, m.images, loads, evaluation, &m.boundary_points);
    if (!status.ok()) return status;
    assess_boundary(&m);
    m.segments = image_segments(m);
    return Status();
}
