// solved_model.cpp: reads the model, solves its loads in 64-bit reals and collects its boundary
#include "rocklib/solved_model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "analysis/card_model.h"
#include "common/number_text.h"
#include "project/card_chains.h"
#include "project/crossing_check.h"
#include "project/model_limits.h"
#include "project/project_file.h"
#include "project/project_model.h"

namespace {
// The images of the model, each directed with the rock on its left: a mirror image reverses the
// direction of travel, so its ends are swapped.
std::vector<BoundarySegment> image_segments(const SolvedModel &model) {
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
void assess_boundary(SolvedModel *model) {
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
Status card_map_model(const std::string &path, SolvedModel *m) {
    CardModel card;
    const Status read = read_card_model(path, kMaxModelElements, &card);
    if (!read.ok()) return read;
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
    m->constants_in_32_bits = true;
    for (const CardChain &chain : card_chains(card)) {
        m->opening_names.push_back("opening " + std::to_string(m->opening_names.size() + 1));
        m->opening_of_element.insert(m->opening_of_element.end(), chain.count,
                                     static_cast<int32_t>(m->opening_names.size() - 1));
    }
    return Status();
}

// The elements' ends, each end that lies within a rounding (1e-9 of the boundary's extent) of
// an element's start moved onto it: segments of a card model meet where the file's numbers
// meet, an arc's end within a rounding of the next line's start.
void join_ends(const BoundaryModel &elements, std::vector<double> *end_x,
               std::vector<double> *end_y) {
    const int32_t n = elements.element_count();
    double extent = 0.0;
    for (int32_t j = 0; j < n; ++j) {
        extent = std::max({extent, std::fabs(elements.start_x[j]), std::fabs(elements.start_y[j])});
    }
    const double tolerance = 1e-9 * extent;
    std::vector<int32_t> by_x(n);
    for (int32_t j = 0; j < n; ++j) by_x[j] = j;
    std::sort(by_x.begin(), by_x.end(),
              [&](int32_t a, int32_t b) { return elements.start_x[a] < elements.start_x[b]; });
    *end_x = elements.end_x;
    *end_y = elements.end_y;
    for (int32_t j = 0; j < n; ++j) {
        auto k = std::lower_bound(by_x.begin(), by_x.end(), elements.end_x[j] - tolerance,
                                  [&](int32_t a, double x) { return elements.start_x[a] < x; });
        for (; k != by_x.end() && elements.start_x[*k] <= elements.end_x[j] + tolerance; ++k) {
            if (std::fabs(elements.start_y[*k] - elements.end_y[j]) <= tolerance) {
                (*end_x)[j] = elements.start_x[*k];
                (*end_y)[j] = elements.start_y[*k];
                break;
            }
        }
    }
}

// Refuses elements that cross, touch or overlap one another or an image, before any solve: the
// solver would spend its time on equations whose answer means nothing.
Status check_card_crossings(const BoundaryModel &elements) {
    std::vector<CheckSegment> segments;
    const int32_t n = elements.element_count();
    std::vector<double> end_x, end_y;
    join_ends(elements, &end_x, &end_y);
    for (int32_t image = 0; image < static_cast<int32_t>(elements.images.size()); ++image) {
        const ImageSign sign = elements.images[image];
        for (int32_t j = 0; j < n; ++j) {
            segments.push_back({sign.x_sign * elements.start_x[j],
                                sign.y_sign * elements.start_y[j], sign.x_sign * end_x[j],
                                sign.y_sign * end_y[j], 0, image, j});
        }
    }
    SegmentMeeting meeting;
    if (!find_crossing(segments, &meeting)) return Status();
    const CheckSegment &a = segments[meeting.first], &b = segments[meeting.second];
    const auto named = [](const CheckSegment &s) {
        return "element " + std::to_string(s.element + 1) + (s.image == 0 ? "" : " (an image)");
    };
    return Status::error(named(a) + " and " + named(b) + " cross, touch or overlap near " +
                         real_text(meeting.x) + ", " + real_text(meeting.y) +
                         ": the boundary must not meet itself");
}

// The project: its openings meshed in 64-bit reals, drawn with y up.
Status project_map_model(const Project &project, SolvedModel *m) {
    Status status = project_boundary_model(project, &m->elements, &m->opening_of_element);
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
        m->opening_names.push_back(opening.name);
        if (opening.source == ProjectOpening::Source::kDxf) m->drawings.push_back(opening.dxf_path);
    }
    if (project.ground.profile == ProjectGround::Profile::kDxf) {
        m->drawings.push_back(project.ground.dxf_path);
    }
    const int32_t profile = static_cast<int32_t>(project.openings.size());
    const BoundaryModel &e = m->elements;
    // The profile's elements run from its right end to its left, one after the next.
    for (int32_t j = e.element_count() - 1; j >= 0 && m->opening_of_element[j] == profile; --j) {
        if (m->ground_profile.empty()) m->ground_profile.push_back({e.end_x[j], e.end_y[j]});
        m->ground_profile.push_back({e.start_x[j], e.start_y[j]});
    }
    if (!m->ground_profile.empty()) m->opening_names.push_back("ground");
    return Status();
}
}  // namespace

bool is_project_file(const std::string &path) {
    const std::string extension = ".toml";
    return path.size() > extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

Status read_solved_model(const std::string &path, SolvedModel *model, const Progress &progress) {
    SolvedModel m;
    progress(ProgressStage::kMeshing);
    Status status;
    if (is_project_file(path)) {
        Project project;
        status = read_project(path, &project);
        if (status.ok()) status = project_map_model(project, &m);
    } else {
        status = card_map_model(path, &m);
        // The mesher has checked a project's; roka's reader only warns of a card model's.
        if (status.ok()) progress(ProgressStage::kChecking);
        if (status.ok()) status = check_card_crossings(m.elements);
    }
    if (!status.ok()) return status;
    *model = std::move(m);
    return Status();
}

Status build_solved_model(const Project &project, SolvedModel *model, const Progress &progress) {
    SolvedModel m;
    progress(ProgressStage::kMeshing);
    const Status status = project_map_model(project, &m);
    if (!status.ok()) return status;
    *model = std::move(m);
    return Status();
}

Status solve_model(const SolverSettings &settings, SolvedModel *model, const Progress &progress) {
    SolvedModel &m = *model;
    m.images = make_image_table(m.elements);
    SolverSettings solve = settings;
    solve.progress = progress;
    std::vector<double> loads;
    Status status = solve_boundary_loads(m.elements, m.images, solve, &loads, &m.solver);
    if (!status.ok()) return status;
    const int32_t n = m.element_count();
    m.load_shear.resize(n);
    m.load_normal.resize(n);
    for (int32_t j = 0; j < n; ++j) {
        m.load_shear[j] = loads[2 * j];
        m.load_normal[j] = loads[2 * j + 1];
    }
    progress(ProgressStage::kEvaluation);
    PointEvaluationSettings evaluation;
    evaluation.threads = settings.threads;
    status = boundary_values(m.elements, m.images, loads, evaluation, &m.boundary_points,
                             &m.boundary_evaluation);
    if (!status.ok()) return status;
    assess_boundary(&m);
    m.segments = image_segments(m);
    return Status();
}

Status load_map_model(const std::string &path, const SolverSettings &settings, SolvedModel *model,
                      const Progress &progress) {
    Status status = read_solved_model(path, model, progress);
    return status.ok() ? solve_model(settings, model, progress) : status;
}
