// geometry_checks.cpp: gaps between segment records, segments against their loop, and a mirror
// in a gravitational field
#include "analysis/geometry_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analysis/element_crossings.h"
#include "analysis/element_joins.h"

namespace {
// Of the element's length: the tolerance of the joins of loops, for a point on a mirror line.
constexpr double kMirrorTolerance = 1.0e-3;

// The store with each element's "start" and "end" taken from its start or end points as asked,
// so that a StartIndex over it files the points `filed` and looks up from the points `query`.
ElementStore points_view(const ElementStore &e, bool filed_ends, bool query_ends) {
    ElementStore v = e;
    v.start_x = filed_ends ? e.end_x : e.start_x;
    v.start_y = filed_ends ? e.end_y : e.start_y;
    v.end_x = query_ends ? e.end_x : e.start_x;
    v.end_y = query_ends ? e.end_y : e.start_y;
    return v;
}

// Every way two element ends may meet, each through cells of the points looked for.
class EndJoins {
  public:
    EndJoins(const ElementStore &e, int32_t count)
        : ends_by_end_(points_view(e, true, true)),
          ends_by_start_(points_view(e, true, false)),
          starts_by_start_(points_view(e, false, false)),
          start_at_end(e, count),
          end_at_end(ends_by_end_, count),
          end_at_start(ends_by_start_, count),
          start_at_start(starts_by_start_, count) {}

  private:
    // The views the indices read; they must outlive them.
    ElementStore ends_by_end_, ends_by_start_, starts_by_start_;

  public:
    // The elements that start where element i ends, end where it ends, end where it starts and
    // start where it starts (i itself included where its own points are the same).
    StartIndex start_at_end, end_at_end, end_at_start, start_at_start;
};

// The first and last element (index) of each segment, segment k at k - 1.
struct SegmentRanges {
    std::vector<int32_t> first, last;
    SegmentRanges(const ElementStore &e, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            if (i == 0 || e.element_segment[i] != e.element_segment[i - 1]) first.push_back(i);
            if (i + 1 == count || e.element_segment[i + 1] != e.element_segment[i]) {
                last.push_back(i);
            }
        }
    }
    int32_t size() const { return static_cast<int32_t>(first.size()); }
};

double gap_between(const ElementStore &e, int32_t i, int32_t j) {
    return std::hypot(static_cast<double>(e.start_x[j]) - e.end_x[i],
                      static_cast<double>(e.start_y[j]) - e.end_y[i]);
}

// The end of element i, the last of a run of records that ends there, is continued by an image:
// it lies on a mirror line, or (half-turn image) the image of the run's first start meets it.
bool image_closes(const ElementStore &e, int32_t i, int32_t run_first, const GeometrySettings &g) {
    const double tolerance = kMirrorTolerance * e.elem_len[i];
    if (g.x_axis_symmetry == 1 && std::fabs(e.end_y[i]) <= tolerance) return true;
    if (g.y_axis_symmetry == 1 && std::fabs(e.end_x[i]) <= tolerance) return true;
    // The half turn is an image with the code -1, and the product of the two mirrors.
    if (g.x_axis_symmetry == 1 && g.y_axis_symmetry != 0) {
        const double turned = std::hypot(static_cast<double>(e.end_x[i]) + e.start_x[run_first],
                                         static_cast<double>(e.end_y[i]) + e.start_y[run_first]);
        return turned <= kMirrorTolerance * std::fmin(e.elem_len[i], e.elem_len[run_first]);
    }
    return false;
}

void warn_gap(const ElementStore &e, int32_t i, int32_t j) {
    std::fprintf(stderr,
                 "Warning: element %d (segment %d) ends %g from the start of element %d (segment "
                 "%d), and no element starts or ends there; the boundary has a gap\n",
                 i + 1, e.element_segment[i], gap_between(e, i, j), j + 1, e.element_segment[j]);
    std::fflush(stderr);
}

// A run is a series of segment records each starting where the one before ends. Where a run
// ends, its last end must meet some element's start (a loop closes) or end (a segment entered
// backwards, which warn_reversed_segments names), or lie where an image continues it; else the
// gap to the next record's start is named. The model's last run is held to its own first start,
// when it is of two records or more: a lone record is no loop.
void warn_gaps(const ElementStore &e, const SegmentRanges &segments, const EndJoins &joins,
               const GeometrySettings &g) {
    const auto any = [](int32_t) { return true; };
    int32_t run_first = 0, run_records = 1;
    for (int32_t s = 0; s < segments.size(); ++s) {
        const int32_t i = segments.last[s];
        const bool next = s + 1 < segments.size();
        const int32_t j = next ? segments.first[s + 1] : run_first;
        if (next && ends_join(e, i, j)) {
            ++run_records;
            continue;
        }
        const bool met = joins.start_at_end.first_join(i, any) >= 0 ||
                         joins.end_at_end.first_join(i, [i](int32_t k) { return k != i; }) >= 0;
        if ((next || run_records >= 2) && !met && !image_closes(e, i, run_first, g)) {
            warn_gap(e, i, j);
        }
        run_first = j;
        run_records = 1;
    }
}

// One segment of a walk round a boundary, and whether it is walked from its start to its end.
struct Step {
    int32_t segment;
    bool forward;
};

class SegmentWalk {
  public:
    SegmentWalk(const ElementStore &e, const SegmentRanges &segments, const EndJoins &joins)
        : e_(e), segments_(segments), joins_(joins) {}

    // The segment beyond the end of `step` that it leaves by: one whose first element starts
    // there (walked forward) or whose last element ends there (walked backward); segment -1
    // when there is none.
    Step next(const Step &step) const {
        const int32_t s = step.segment;
        const auto first_of_other = [this, s](int32_t k) { return is_first(k) && seg(k) != s; };
        const auto last_of_other = [this, s](int32_t k) { return is_last(k) && seg(k) != s; };
        int32_t k;
        if (step.forward) {
            const int32_t i = segments_.last[s];
            if ((k = joins_.start_at_end.first_join(i, first_of_other)) >= 0) return {seg(k), true};
            if ((k = joins_.end_at_end.first_join(i, last_of_other)) >= 0) return {seg(k), false};
        } else {
            const int32_t i = segments_.first[s];
            if ((k = joins_.end_at_start.first_join(i, last_of_other)) >= 0) return {seg(k), false};
            if ((k = joins_.start_at_start.first_join(i, first_of_other)) >= 0) {
                return {seg(k), true};
            }
        }
        return {-1, true};
    }

    // Segment s meets another start to start or end to end.
    bool joins_against(int32_t s) const {
        const auto first_of_other = [this, s](int32_t k) { return is_first(k) && seg(k) != s; };
        const auto last_of_other = [this, s](int32_t k) { return is_last(k) && seg(k) != s; };
        return joins_.start_at_start.first_join(segments_.first[s], first_of_other) >= 0 ||
               joins_.end_at_end.first_join(segments_.last[s], last_of_other) >= 0;
    }

    // Twice the signed area of the loop walked: positive when the walk runs anticlockwise.
    double twice_area(const std::vector<Step> &loop) const {
        double sum = 0.0;
        for (const Step &step : loop) {
            for (int32_t i = segments_.first[step.segment]; i <= segments_.last[step.segment];
                 ++i) {
                const double term = static_cast<double>(e_.start_x[i]) * e_.end_y[i] -
                                    static_cast<double>(e_.end_x[i]) * e_.start_y[i];
                sum += step.forward ? term : -term;
            }
        }
        return sum;
    }

  private:
    int32_t seg(int32_t k) const { return e_.element_segment[k] - 1; }
    bool is_first(int32_t k) const { return segments_.first[seg(k)] == k; }
    bool is_last(int32_t k) const { return segments_.last[seg(k)] == k; }

    const ElementStore &e_;
    const SegmentRanges &segments_;
    const EndJoins &joins_;
};

void warn_reversed_segment(int32_t segment, std::vector<int32_t> loop) {
    std::sort(loop.begin(), loop.end());
    std::string names;
    for (const int32_t s : loop) {
        if (!names.empty()) names += ", ";
        names += std::to_string(s + 1);
    }
    std::fprintf(stderr,
                 "Warning: segment %d runs against the rest of the closed boundary of segments "
                 "%s; enter it from its end to its start\n",
                 segment + 1, names.c_str());
    std::fflush(stderr);
}

// Walks every closed boundary of segment records that meet end to start, start to start or end
// to end, from each segment that meets another the wrong way. The segments walked in the
// direction of fewer segments are named; at a tie, those walked against the direction that makes
// the boundary an opening (clockwise, with increasing bearings).
void warn_reversed_segments(const ElementStore &e, const SegmentRanges &segments,
                            const EndJoins &joins) {
    const SegmentWalk walk(e, segments, joins);
    std::vector<char> walked(segments.size(), 0);
    std::vector<Step> loop;
    for (int32_t s0 = 0; s0 < segments.size(); ++s0) {
        if (walked[s0] || !walk.joins_against(s0)) continue;
        loop.clear();
        Step step{s0, true};
        bool closed = false;
        while (step.segment >= 0 && !walked[step.segment]) {
            walked[step.segment] = 1;
            loop.push_back(step);
            step = walk.next(step);
            closed = step.segment == s0 && step.forward;
        }
        if (!closed) continue;
        int32_t forward = 0;
        for (const Step &k : loop) forward += k.forward ? 1 : 0;
        const int32_t backward = static_cast<int32_t>(loop.size()) - forward;
        if (forward == 0 || backward == 0) continue;
        const bool name_forward =
            forward < backward || (forward == backward && walk.twice_area(loop) > 0.0);
        std::vector<int32_t> names;
        for (const Step &k : loop) names.push_back(k.segment);
        for (const Step &k : loop) {
            if (k.forward == name_forward) warn_reversed_segment(k.segment, names);
        }
    }
}

// Gravity grows with depth y, so the field seen by the images across the x axis is not the
// field of the model's own half: the images' loads are those of the wrong depth.
void warn_mirror_in_gravity(const GeometrySettings &g) {
    if (g.field_stress_mode == 1 || g.x_axis_symmetry != 1) return;
    std::fprintf(stderr,
                 "Warning: the x-axis mirror in a gravitational field: the field grows with depth "
                 "y and is not symmetric about the x axis\n");
    std::fflush(stderr);
}
}  // namespace

void warn_geometry_faults(const ElementStore &elements, int32_t count,
                          const GeometrySettings &settings) {
    if (count > 0) {
        const SegmentRanges segments(elements, count);
        const EndJoins joins(elements, count);
        warn_gaps(elements, segments, joins, settings);
        warn_reversed_segments(elements, segments, joins);
        warn_element_crossings(elements, count);
    }
    warn_mirror_in_gravity(settings);
}
