// fmm_evaluation.cpp: the fast evaluation's plan (trees, interaction lists) and its passes
#include "engine/fmm_evaluation.h"

#include <algorithm>
#include <cmath>

#include "engine/ground_kernels.h"
#include "engine/parallel_for.h"

namespace {
// A box of points and a box of images interact through series when the sum of their radii is at
// most this part of the distance between their centres; the series' error then falls as its
// powers.
constexpr double kAcceptance = 0.5;

int32_t series_order(double tolerance) {
    // The error of a translated series of order p is about kAcceptance^(p + 1) / (1 - kAcceptance).
    const double p = std::log(tolerance * (1.0 - kAcceptance)) / std::log(kAcceptance);
    return std::clamp(static_cast<int32_t>(std::ceil(p)), 4, kMaxOrder);
}

// Boxes a thread takes at the least, and near pairs: below them a thread costs more to start
// than it saves.
constexpr int64_t kBoxesPerThread = 16;
constexpr int64_t kNearPairsPerThread = 100000;

// Threads for `tasks` of which each thread takes `least` at the least, within `requested`.
int32_t threads_for(int32_t requested, int64_t tasks, int64_t least) {
    return solver_threads(requested, std::max<int64_t>(1, tasks / least));
}

bool is_leaf(const Cluster &cluster) {
    return cluster.first_child < 0;
}

// Clusters of a tree by depth, the root's level first.
std::vector<std::vector<int32_t>> tree_levels(const ClusterTree &tree) {
    std::vector<std::vector<int32_t>> levels;
    std::vector<int32_t> current = {0};
    while (!current.empty()) {
        std::vector<int32_t> next;
        for (int32_t c : current) {
            const Cluster &cluster = tree.clusters[c];
            if (is_leaf(cluster)) continue;
            next.push_back(cluster.first_child);
            next.push_back(cluster.second_child);
        }
        levels.push_back(std::move(current));
        current = std::move(next);
    }
    return levels;
}

// The centre and radius of a cluster's box: every point of its extents lies within the radius.
template <typename Box>
std::vector<Box> cluster_boxes(const ClusterTree &tree) {
    std::vector<Box> boxes(tree.clusters.size());
    const double root_radius = 0.5 * box_diameter(tree.clusters[0].box);
    for (size_t c = 0; c < boxes.size(); ++c) {
        const NodeBox &box = tree.clusters[c].box;
        boxes[c].centre = {0.5 * (box.x_min + box.x_max), 0.5 * (box.y_min + box.y_max)};
        // A box of one point still needs a scale for its series.
        boxes[c].radius = std::max(0.5 * box_diameter(box), 1.0e-9 * root_radius + 1e-300);
    }
    return boxes;
}

// Lists of (target cluster, source cluster) grouped by target: start[t] .. start[t + 1].
void group_by_target(const std::vector<std::pair<int32_t, int32_t>> &pairs, size_t targets,
                     std::vector<int64_t> *start, std::vector<int32_t> *sources) {
    start->assign(targets + 1, 0);
    for (const auto &pair : pairs) ++(*start)[pair.first + 1];
    for (size_t t = 0; t < targets; ++t) (*start)[t + 1] += (*start)[t];
    sources->assign(pairs.size(), 0);
    std::vector<int64_t> next(start->begin(), start->end() - 1);
    for (const auto &pair : pairs) (*sources)[next[pair.first]++] = pair.second;
}

// The pairs of a target and a source cluster that meet through series (far) and directly (near,
// leaves both), and their counts: near in pairs of a point and an image.
struct Interactions {
    std::vector<std::pair<int32_t, int32_t>> far, near;
    int64_t near_pairs = 0, far_pairs = 0;
};

// The dual traversal: a pair far enough apart meets through series, two leaves directly, and
// otherwise the larger box is opened. The source boxes are the tree's own, or `mirrored`.
Interactions dual_traversal(const ClusterTree &targets, const ClusterTree &sources,
                            const std::vector<NodeBox> *mirrored) {
    Interactions out;
    std::vector<std::pair<int32_t, int32_t>> stack = {{0, 0}};
    while (!stack.empty()) {
        const auto [t, s] = stack.back();
        stack.pop_back();
        const Cluster &target = targets.clusters[t];
        const Cluster &source = sources.clusters[s];
        const NodeBox &tb = target.box, &sb = mirrored ? (*mirrored)[s] : source.box;
        const double rt = 0.5 * box_diameter(tb), rs = 0.5 * box_diameter(sb);
        const double dx = 0.5 * (tb.x_min + tb.x_max - sb.x_min - sb.x_max);
        const double dy = 0.5 * (tb.y_min + tb.y_max - sb.y_min - sb.y_max);
        if (rt + rs <= kAcceptance * std::hypot(dx, dy)) {
            out.far.push_back({t, s});
            out.far_pairs += 1;
        } else if (is_leaf(target) && is_leaf(source)) {
            out.near.push_back({t, s});
            out.near_pairs += int64_t(target.end - target.begin) * (source.end - source.begin);
        } else if (is_leaf(source) || (!is_leaf(target) && rt >= rs)) {
            stack.push_back({target.first_child, s});
            stack.push_back({target.second_child, s});
        } else {
            stack.push_back({t, source.first_child});
            stack.push_back({t, source.second_child});
        }
    }
    return out;
}

// The multipole of a box's mirror across the surface, about the mirrored centre: that of the
// potentials f~(z) = conj(f(conj z)), its coefficients conjugated (chi's as well, since chi~ =
// psi~ + conj(mirrored centre) phi~'). The complement adds no displacement constant.
Expansion mirrored_multipole(const Expansion &multipole) {
    Expansion out = multipole;
    for (Complex &term : out.phi) term = conj(term);
    for (Complex &term : out.chi) term = conj(term);
    out.displacement = {};
    return out;
}
}  // namespace

Status FastEvaluation::plan(const ImageTable &images, const ElasticConstants &constants,
                            int32_t count, const PointRequest<double> *points,
                            const FastEvaluationSettings &settings, FastEvaluation *out) {
    if (images.slot_count <= 0) return Status::error("the fast evaluation needs elements");
    if (count <= 0) return Status::error("the fast evaluation needs points");
    if (!(settings.tolerance > 0.0 && settings.tolerance < 1.0)) {
        return Status::error("the fast evaluation's tolerance must lie between 0 and 1");
    }
    FastEvaluation plan;
    plan.rules_ = ExpansionRules(constants.pi, constants.three_minus_four_nu, constants.disp_kernel,
                                 series_order(settings.tolerance));
    plan.constants_ = constants;
    plan.threads_ = settings.threads;
    const int32_t leaf_size = std::max(1, settings.leaf_size);

    // The images as elements of their own, in the order of their tree.
    std::vector<NodeBox> extents(images.slot_count);
    for (int32_t k = 0; k < images.slot_count; ++k) {
        extents[k] = {std::min(images.start_x[k], images.end_x[k]),
                      std::max(images.start_x[k], images.end_x[k]),
                      std::min(images.start_y[k], images.end_y[k]),
                      std::max(images.start_y[k], images.end_y[k])};
    }
    plan.sources_ = make_cluster_tree(extents, leaf_size);
    ImageTable &slots = plan.slots_;
    slots.image_count = 1;
    slots.element_count = slots.slot_count = images.slot_count;
    std::vector<int32_t> position(images.slot_count);
    for (int32_t k = 0; k < images.slot_count; ++k) {
        const int32_t from = plan.sources_.order[k];
        position[from] = k;
        slots.start_x.push_back(images.start_x[from]);
        slots.start_y.push_back(images.start_y[from]);
        slots.end_x.push_back(images.end_x[from]);
        slots.end_y.push_back(images.end_y[from]);
        slots.c.push_back(images.c[from]);
        slots.s.push_back(images.s[from]);
        slots.p.push_back(images.p[from]);
        slots.c2_half.push_back(images.c2_half[from]);
        slots.sc.push_back(images.sc[from]);
        slots.is_original.push_back(images.is_original[from]);
        plan.slot_element_.push_back(from / images.image_count);
    }

    std::vector<NodeBox> at(count);
    for (int32_t i = 0; i < count; ++i)
        at[i] = {points[i].x, points[i].x, points[i].y, points[i].y};
    plan.targets_ = make_cluster_tree(at, leaf_size);
    plan.point_order_ = plan.targets_.order;
    plan.points_.resize(count);
    for (int32_t k = 0; k < count; ++k) {
        PointRequest<double> point = points[plan.point_order_[k]];
        if (point.self_element >= 0) {
            point.self_element = position[own_slot(images, point.self_element)];
        }
        plan.points_[k] = point;
    }
    plan.source_boxes_ = cluster_boxes<Box>(plan.sources_);
    plan.target_boxes_ = cluster_boxes<Box>(plan.targets_);
    plan.source_levels_ = tree_levels(plan.sources_);
    plan.target_levels_ = tree_levels(plan.targets_);

    const Interactions direct = dual_traversal(plan.targets_, plan.sources_, nullptr);
    group_by_target(direct.far, plan.targets_.clusters.size(), &plan.far_start_, &plan.far_);
    group_by_target(direct.near, plan.targets_.clusters.size(), &plan.near_start_, &plan.near_);
    plan.near_pairs_ = direct.near_pairs;
    plan.far_pairs_ = direct.far_pairs;
    plan.ground_ = images.ground;
    if (plan.ground_.present) {
        // Mirrored across the surface, y to 2 elevation - y, the boxes keep their radii.
        const double twice = 2.0 * plan.ground_.elevation;
        std::vector<NodeBox> mirrored;
        for (const Cluster &cluster : plan.sources_.clusters) {
            const NodeBox &b = cluster.box;
            mirrored.push_back({b.x_min, b.x_max, twice - b.y_max, twice - b.y_min});
        }
        plan.mirror_boxes_ = plan.source_boxes_;
        for (Box &box : plan.mirror_boxes_) box.centre.im = twice - box.centre.im;
        const Interactions mirror = dual_traversal(plan.targets_, plan.sources_, &mirrored);
        group_by_target(mirror.far, plan.targets_.clusters.size(), &plan.mirror_far_start_,
                        &plan.mirror_far_);
        group_by_target(mirror.near, plan.targets_.clusters.size(), &plan.mirror_near_start_,
                        &plan.mirror_near_);
        plan.near_pairs_ += mirror.near_pairs;
        plan.far_pairs_ += mirror.far_pairs;
    }
    *out = std::move(plan);
    return Status();
}

void FastEvaluation::upward(const std::vector<Complex> &force,
                            std::vector<Expansion> *multipoles) const {
    for (auto level = source_levels_.rbegin(); level != source_levels_.rend(); ++level) {
        const std::vector<int32_t> &clusters = *level;
        const auto count = static_cast<int64_t>(clusters.size());
        parallel_for(count, threads_for(threads_, count, kBoxesPerThread), [&](int64_t k) {
            const int32_t c = clusters[k];
            const Cluster &cluster = sources_.clusters[c];
            const Box &box = source_boxes_[c];
            Expansion &multipole = (*multipoles)[c];
            if (is_leaf(cluster)) {
                for (int32_t j = cluster.begin; j < cluster.end; ++j) {
                    rules_.add_line_load(box.centre, box.radius,
                                         {slots_.start_x[j], slots_.start_y[j]},
                                         {slots_.end_x[j], slots_.end_y[j]}, force[j], &multipole);
                }
                return;
            }
            for (int32_t child : {cluster.first_child, cluster.second_child}) {
                const Box &from = source_boxes_[child];
                rules_.shift_multipole((*multipoles)[child], from.centre, from.radius, box.centre,
                                       box.radius, &multipole);
            }
        });
    }
}

void FastEvaluation::downward(const std::vector<Expansion> &multipoles,
                              const std::vector<Expansion> &mirrored,
                              std::vector<Expansion> *locals) const {
    for (const std::vector<int32_t> &clusters : target_levels_) {
        const auto count = static_cast<int64_t>(clusters.size());
        parallel_for(count, threads_for(threads_, count, kBoxesPerThread), [&](int64_t k) {
            const int32_t t = clusters[k];
            const Box &box = target_boxes_[t];
            Expansion &local = (*locals)[t];
            for (int64_t n = far_start_[t]; n < far_start_[t + 1]; ++n) {
                const int32_t s = far_[n];
                rules_.multipole_to_local(multipoles[s], source_boxes_[s].centre,
                                          source_boxes_[s].radius, box.centre, box.radius, &local);
            }
            if (ground_.present && mirror_far_start_[t] < mirror_far_start_[t + 1]) {
                // The mirrored boxes' potentials phi0~, chi0~ about the box, turned into the
                // complement's phi1, chi1, which the children and the points then take as any.
                Expansion mirror = rules_.empty();
                for (int64_t n = mirror_far_start_[t]; n < mirror_far_start_[t + 1]; ++n) {
                    const int32_t s = mirror_far_[n];
                    rules_.multipole_to_local(mirrored[s], mirror_boxes_[s].centre,
                                              mirror_boxes_[s].radius, box.centre, box.radius,
                                              &mirror, true);
                }
                rules_.add_complement(mirror, box.centre, box.radius, ground_.elevation, &local);
            }
            const Cluster &cluster = targets_.clusters[t];
            if (is_leaf(cluster)) return;
            // The parent's series is whole once its own level is done: its children take it.
            for (int32_t child : {cluster.first_child, cluster.second_child}) {
                const Box &to = target_boxes_[child];
                rules_.shift_local(local, box.centre, box.radius, to.centre, to.radius,
                                   &(*locals)[child]);
            }
        });
    }
}

void FastEvaluation::leaf_values(int32_t leaf, const Expansion &local, const double *slot_shear,
                                 const double *slot_normal, bool displacements,
                                 PointSums<double> *sums) const {
    const Cluster &cluster = targets_.clusters[leaf];
    const Box &box = target_boxes_[leaf];
    const SolvedBoundary<double> boundary = {&slots_, constants_, slot_shear, slot_normal};
    for (int32_t first = cluster.begin; first < cluster.end; first += kPointGroup) {
        const int32_t count = std::min(kPointGroup, cluster.end - first);
        const PointRequest<double> *points = points_.data() + first;
        PointSums<double> *group = sums + first;
        for (int32_t p = 0; p < count; ++p) {
            group[p] = PointSums<double>{points[p].a, points[p].b, points[p].t, 0.0, 0.0, 1};
        }
        for (int64_t n = near_start_[leaf]; n < near_start_[leaf + 1]; ++n) {
            const Cluster &source = sources_.clusters[near_[n]];
            for (int32_t j = source.begin; j < source.end; j += kBlockElements) {
                const ElementBlock block = {j, std::min(source.end, j + kBlockElements)};
                add_block_to_points(boundary, block, count, points, group, displacements);
            }
        }
        if (ground_.present) {
            for (int64_t n = mirror_near_start_[leaf]; n < mirror_near_start_[leaf + 1]; ++n) {
                const Cluster &source = sources_.clusters[mirror_near_[n]];
                for (int32_t j = source.begin; j < source.end; j += kBlockElements) {
                    const ElementBlock block = {j, std::min(source.end, j + kBlockElements)};
                    add_ground_block(slots_, ground_.elevation, constants_, block, count, points,
                                     slot_shear, slot_normal, displacements, group);
                }
            }
        }
        for (int32_t p = 0; p < count; ++p) {
            ExpansionRules::Field field =
                rules_.evaluate_local(local, box.centre, box.radius, {points[p].x, points[p].y});
            if (!displacements) field.ux = field.uy = 0.0;
            add_field_in_frame(field, points[p].rc, points[p].rs, &group[p]);
            // Above the surface the complement has no meaning; add_ground_block marks such a
            // point wherever a mirrored box is near, this wherever none is.
            if (ground_.present && points[p].y > ground_.elevation) group[p].finite = 0;
        }
    }
}

void FastEvaluation::evaluate(const double *load_shear, const double *load_normal,
                              PointSums<double> *sums, bool displacements) const {
    const int32_t slot_count = slots_.slot_count;
    std::vector<double> slot_shear(slot_count), slot_normal(slot_count);
    std::vector<Complex> force(slot_count);
    for (int32_t k = 0; k < slot_count; ++k) {
        const double ls = load_shear[slot_element_[k]], ln = load_normal[slot_element_[k]];
        slot_shear[k] = ls;
        slot_normal[k] = ln;
        // The load as a force per length: the shear-type load along the image, mirrored with
        // it, the normal-type load along its normal (s, c).
        force[k] = slot_force(slots_.c[k], slots_.s[k], slots_.p[k], ls, ln);
    }
    std::vector<Expansion> multipoles(sources_.clusters.size(), rules_.empty());
    upward(force, &multipoles);
    std::vector<Expansion> mirrored;
    if (ground_.present) {
        for (const Expansion &multipole : multipoles) {
            mirrored.push_back(mirrored_multipole(multipole));
        }
    }
    std::vector<Expansion> locals(targets_.clusters.size(), rules_.empty());
    downward(multipoles, mirrored, &locals);
    std::vector<int32_t> leaves;
    for (size_t t = 0; t < targets_.clusters.size(); ++t) {
        if (is_leaf(targets_.clusters[t])) leaves.push_back(static_cast<int32_t>(t));
    }
    std::vector<PointSums<double>> sorted(points_.size());
    const int32_t leaf_threads =
        std::min(threads_for(threads_, static_cast<int64_t>(leaves.size()), 1),
                 threads_for(threads_, near_pairs_, kNearPairsPerThread));
    parallel_for(static_cast<int64_t>(leaves.size()), leaf_threads, [&](int64_t k) {
        leaf_values(leaves[k], locals[leaves[k]], slot_shear.data(), slot_normal.data(),
                    displacements, sorted.data());
    });
    for (size_t k = 0; k < sorted.size(); ++k) sums[point_order_[k]] = sorted[k];
}

uint64_t FastEvaluation::bytes() const {
    const uint64_t series = sizeof(Complex) * 2 * (rules_.order() + 1) + sizeof(Expansion);
    return sizeof(double) * 9 * static_cast<uint64_t>(slots_.slot_count) +
           sizeof(PointRequest<double>) * points_.size() +
           sizeof(Cluster) * (sources_.clusters.size() + targets_.clusters.size()) +
           sizeof(int32_t) * (far_.size() + near_.size() + 2 * points_.size()) +
           sizeof(int64_t) * (far_start_.size() + near_start_.size()) +
           series * (sources_.clusters.size() + targets_.clusters.size()) + mirror_bytes(series);
}

uint64_t FastEvaluation::mirror_bytes(uint64_t series) const {
    if (!ground_.present) return 0;
    return sizeof(Box) * mirror_boxes_.size() +
           sizeof(int32_t) * (mirror_far_.size() + mirror_near_.size()) +
           sizeof(int64_t) * (mirror_far_start_.size() + mirror_near_start_.size()) +
           series * sources_.clusters.size();
}
