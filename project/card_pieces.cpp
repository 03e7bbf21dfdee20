// card_pieces.cpp: a card model's chain of elements as the outline of a project's opening
#include "project/card_pieces.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Eccentric sweeps within this of a whole turn close a circle or an ellipse (the records' bearings
// are 32-bit reals).
constexpr double kWholeTurnTolerance = 1e-5;

double radians(double degrees) {
    return degrees * kPi / 180.0;
}

// An arc record in the reader's terms: point(t) = c + u cos t + v sin t, element i from
// t1 + i dt to t1 + (i + 1) dt, as roka's division takes it (in 64-bit reals here).
struct ArcRecord {
    double cx, cy, ux, uy, vx, vy, t1, dt;
};

ArcRecord arc_record(const CardSegment &s, double y_sign) {
    const double k = s.ratio, a = s.radius, b = radians(s.incl);
    const double eps = 1.0e-11;
    const auto eccentric = [&](double bearing) {
        double c = std::cos(radians(bearing - s.incl)) * k;
        if (std::fabs(c) < eps) c = eps;
        return std::atan2(std::sin(radians(bearing - s.incl)), c);
    };
    const double t1 = eccentric(s.v3), t2 = eccentric(s.v4);
    double dt = (t2 - t1) / s.count;
    const double sense = std::fabs(dt) < eps ? -1.0 : dt / std::fabs(dt);
    // A whole turn over the segment when the eccentric sweep runs against the bearings.
    dt += ((s.v4 - s.v3) / std::fabs(s.v4 - s.v3) - sense) * kPi / s.count;
    return {s.v1,
            y_sign * s.v2,
            a * std::sin(b),
            y_sign * a * std::cos(b),
            a * k * std::cos(b),
            -y_sign * a * k * std::sin(b),
            t1,
            dt};
}

struct Point {
    double x, y;
};

Point arc_point(const ArcRecord &r, double t) {
    return {r.cx + r.ux * std::cos(t) + r.vx * std::sin(t),
            r.cy + r.uy * std::cos(t) + r.vy * std::sin(t)};
}

// The bulge of the circular arc from s through m to e: tan of a quarter of its included angle,
// 2 pi less twice the angle at m; positive anticlockwise, that is with m right of s -> e.
double bulge_through(Point s, Point m, Point e) {
    const double ax = s.x - m.x, ay = s.y - m.y, bx = e.x - m.x, by = e.y - m.y;
    const double at_m = std::fabs(std::atan2(ax * by - ay * bx, ax * bx + ay * by));
    const double cross = (e.x - s.x) * (m.y - s.y) - (e.y - s.y) * (m.x - s.x);
    const double bulge = std::tan((kPi - at_m) / 2.0);
    return cross > 0.0 ? -bulge : bulge;
}

class ChainReader {
  public:
    ChainReader(const CardModel &card, double y_sign) : card_(card), y_sign_(y_sign) {
        size_t first = 0;
        for (const CardSegment &s : card.segments) {
            segment_first_.push_back(first);
            first += static_cast<size_t>(s.count);
        }
    }
    const CardSegment &segment(size_t j) const { return card_.segments[segment_of(j)]; }
    size_t segment_of(size_t j) const { return static_cast<size_t>(card_.element_segment[j] - 1); }
    bool is_arc(size_t j) const { return segment(j).radius != 0.0f; }
    bool is_circular(size_t j) const { return std::fabs(segment(j).ratio) == 1.0f; }
    Point start(size_t j) const { return {card_.start_x[j], y_sign_ * card_.start_y[j]}; }
    Point end(size_t j) const { return {card_.end_x[j], y_sign_ * card_.end_y[j]}; }
    // Parameter of element j's start on its arc record.
    double parameter(size_t j, double offset) const {
        const ArcRecord r = arc_record(segment(j), y_sign_);
        const double i = static_cast<double>(j - segment_first_[segment_of(j)]);
        return r.t1 + (i + offset) * r.dt;
    }
    Point arc_at(size_t j, double offset) const {
        return arc_point(arc_record(segment(j), y_sign_), parameter(j, offset));
    }

  private:
    const CardModel &card_;
    double y_sign_;
    std::vector<size_t> segment_first_;
};

// The records of the chain's elements are arcs of one ellipse whose sweeps, all one way, make a
// whole turn.
bool whole_ellipse(const ChainReader &reader, const CardChain &chain) {
    const size_t first = chain.first;
    if (!chain.closed || !reader.is_arc(first)) return false;
    const CardSegment &s0 = reader.segment(first);
    double sweep = 0.0;
    for (size_t j = first; j < first + chain.count; ++j) {
        const CardSegment &s = reader.segment(j);
        if (s.radius != s0.radius || s.ratio != s0.ratio || s.v1 != s0.v1 || s.v2 != s0.v2 ||
            (s.incl != s0.incl && std::fabs(s.ratio) != 1.0f)) {
            return false;
        }
        const double step = arc_record(s, 1.0).dt;
        if (j > first && step * arc_record(s0, 1.0).dt <= 0.0) return false;
        sweep += step;
    }
    return std::fabs(std::fabs(sweep) - 2.0 * kPi) <= kWholeTurnTolerance;
}

// Elements [first, last) of one record as pieces: a straight run, or arcs of at most a half
// turn (halved until they are).
void add_record_run(const ChainReader &reader, size_t first, size_t last, ChainOutline *out) {
    const size_t count = last - first;
    const bool arc = reader.is_arc(first);
    if (!arc) {
        out->points.push_back({reader.start(first).x, reader.start(first).y});
        out->bulges.push_back(0.0);
        out->piece_first.push_back(first);
        return;
    }
    const double sweep = std::fabs(reader.parameter(last - 1, 1.0) - reader.parameter(first, 0.0));
    const bool circular = reader.is_circular(first);
    if (count > 1 && (!circular || sweep > kPi * (1.0 + kWholeTurnTolerance))) {
        const size_t middle = circular ? first + count / 2 : first + 1;
        add_record_run(reader, first, middle, out);
        add_record_run(reader, middle, last, out);
        return;
    }
    const Point s = reader.start(first), e = reader.end(last - 1);
    const double middle = 0.5 * static_cast<double>(count);
    const Point m = reader.arc_at(first, middle);
    out->points.push_back({s.x, s.y});
    out->bulges.push_back(bulge_through(s, m, e));
    out->piece_first.push_back(first);
}
}  // namespace

ChainOutline chain_outline(const CardModel &card, const CardChain &chain, double y_sign,
                           bool uniform, const std::vector<char> &break_after) {
    const ChainReader reader(card, y_sign);
    ChainOutline out;
    if (uniform && whole_ellipse(reader, chain)) {
        const ArcRecord r = arc_record(reader.segment(chain.first), y_sign);
        const CardSegment &s = reader.segment(chain.first);
        const bool circle = std::fabs(s.ratio) == 1.0f;
        out.shape = circle ? ChainOutline::Shape::kCircle : ChainOutline::Shape::kEllipse;
        out.centre_x = r.cx;
        out.centre_y = r.cy;
        out.semi_axis_a = s.radius;
        out.semi_axis_b = std::fabs(static_cast<double>(s.ratio)) * s.radius;
        out.angle_deg = circle ? 0.0 : std::atan2(r.uy, r.ux) * 180.0 / kPi;
        return out;
    }
    const size_t end = chain.first + chain.count;
    for (size_t first = chain.first; first < end;) {
        size_t last = first + 1;
        while (last < end && break_after[last - 1] == 0 &&
               reader.segment_of(last) == reader.segment_of(first)) {
            ++last;
        }
        add_record_run(reader, first, last, &out);
        first = last;
    }
    if (!chain.closed) {
        const Point e = reader.end(end - 1);
        out.points.push_back({e.x, e.y});
        out.bulges.push_back(0.0);
    }
    return out;
}
