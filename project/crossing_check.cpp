// crossing_check.cpp: segment meetings by a uniform grid, nesting by rays along the grid's rows
#include "project/crossing_check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {
// Square cells of side `cell`, shared by both checks: find_crossing files segments under cells,
// find_nesting under rows only. The two must index segments and points with the same grid, or a
// lookup misses its neighbours.
struct Grid {
    double cell;
    // Rounds down rather than towards zero, so that the cells either side of an axis stay apart:
    // with cell 2, v = -0.5 gives -1 and v = 0.5 gives 0.
    int64_t index(double v) const { return static_cast<int64_t>(std::floor(v / cell)); }
    static uint64_t key(int64_t ix, int64_t iy) {
        return static_cast<uint64_t>(ix) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(iy);
    }
};

// The largest x or y extent of a segment, so none spans more than two columns or two rows. Looking
// at first ends alone is enough for `largest`, since the second end is at most one cell away. The
// last floor keeps the divisor above zero when there are no segments or all lie at the origin.
double grid_cell(const std::vector<CheckSegment> &segments) {
    double cell = 0.0, largest = 0.0;
    for (const CheckSegment &s : segments) {
        cell = std::max({cell, std::fabs(s.x2 - s.x1), std::fabs(s.y2 - s.y1)});
        largest = std::max({largest, std::fabs(s.x1), std::fabs(s.y1)});
    }
    // Not finer than the coordinates resolve, so that indices stay within 64 bits.
    return std::max(cell, std::max(largest * 1e-12, 1e-300));
}

// Twice the signed area of a, b, c: positive when c is left of a to b, zero when the three are
// collinear. For (0,0), (2,0), (1,3) it is 2 * 3 - 0 * 1 = 6.
double cross(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

int sign(double v) {
    return (v > 0.0) - (v < 0.0);
}

// c lies on the segment a-b, given that the three are collinear.
bool within(double ax, double ay, double bx, double by, double cx, double cy) {
    // The bounding box decides alone because collinearity is the caller's to establish. The bounds
    // are inclusive, so c on an end of a-b counts.
    return std::min(ax, bx) <= cx && cx <= std::max(ax, bx) && std::min(ay, by) <= cy &&
           cy <= std::max(ay, by);
}

// Exact, without a tolerance: neighbouring elements must carry identical coordinates at their
// common end to count as joined.
bool same_point(double ax, double ay, double bx, double by) {
    return ax == bx && ay == by;
}

// Whether p and q meet other than at one shared end; (x, y) a meeting point.
bool segments_meet(const CheckSegment &p, const CheckSegment &q, double *x, double *y) {
    // d1 and d2 tell on which side of q's line the ends of p lie, d3 and d4 the same for q's ends
    // against p; zero means on the line.
    const double d1 = cross(q.x1, q.y1, q.x2, q.y2, p.x1, p.y1);
    const double d2 = cross(q.x1, q.y1, q.x2, q.y2, p.x2, p.y2);
    const double d3 = cross(p.x1, p.y1, p.x2, p.y2, q.x1, q.y1);
    const double d4 = cross(p.x1, p.y1, p.x2, p.y2, q.x2, q.y2);
    const bool shared = same_point(p.x1, p.y1, q.x1, q.y1) || same_point(p.x1, p.y1, q.x2, q.y2) ||
                        same_point(p.x2, p.y2, q.x1, q.y1) || same_point(p.x2, p.y2, q.x2, q.y2);
    if (shared) {
        // Segments with a common end meet elsewhere only when they overlap along one line.
        if (d1 != 0.0 || d2 != 0.0) return false;
        // Both directions lie on one line here, so the sign of dot tells whether they agree. p
        // (0,0)-(2,0) with q (2,0)-(1,0) is head to tail with dot = -2: q runs back over p, and
        // the shared end (2,0) is reported. With q (2,0)-(3,0) dot is 2 and they merely continue.
        const double dot = (p.x2 - p.x1) * (q.x2 - q.x1) + (p.y2 - p.y1) * (q.y2 - q.y1);
        const bool head_to_tail =
            same_point(p.x2, p.y2, q.x1, q.y1) || same_point(p.x1, p.y1, q.x2, q.y2);
        // Head to tail they run on only if they turn back; tail to tail or head to head, only if
        // they run the same way.
        if (head_to_tail ? dot >= 0.0 : dot <= 0.0) return false;
        *x = same_point(p.x1, p.y1, q.x1, q.y1) || same_point(p.x1, p.y1, q.x2, q.y2) ? p.x1 : p.x2;
        *y = same_point(p.x1, p.y1, q.x1, q.y1) || same_point(p.x1, p.y1, q.x2, q.y2) ? p.y1 : p.y2;
        return true;
    }
    // A proper crossing needs each segment's ends strictly on opposite sides of the other. Signs
    // are multiplied instead of the values, whose product could underflow to zero.
    if (sign(d1) * sign(d2) < 0 && sign(d3) * sign(d4) < 0) {
        // The distances from q's line give the fraction along p. For p (0,-1)-(0,3) and q
        // (-1,0)-(1,0), d1 = -2 and d2 = 6, so t = 0.25 and y = -1 + 0.25 * 4 = 0. The opposite
        // signs keep the divisor from being zero.
        const double t = d1 / (d1 - d2);
        *x = p.x1 + t * (p.x2 - p.x1), *y = p.y1 + t * (p.y2 - p.y1);
        return true;
    }
    // What remains is an end resting on the other segment, or a collinear overlap. An overlap also
    // puts an end of one within the other, so testing the four ends covers both.
    const struct {
        double d;
        const CheckSegment &s;
        double px, py;
    } touches[4] = {
        {d1, q, p.x1, p.y1}, {d2, q, p.x2, p.y2}, {d3, p, q.x1, q.y1}, {d4, p, q.x2, q.y2}};
    for (const auto &touch : touches) {
        if (touch.d == 0.0 &&
            within(touch.s.x1, touch.s.y1, touch.s.x2, touch.s.y2, touch.px, touch.py)) {
            *x = touch.px, *y = touch.py;
            return true;
        }
    }
    return false;
}

// Three or more segment ends at one point.
bool find_crowded_end(const std::vector<CheckSegment> &segments, SegmentMeeting *meeting) {
    struct Ends {
        int32_t count = 0, first = -1, last = -1;
    };
    // Different points can fall under one key, so each bucket keeps its points and same_point
    // picks the right one.
    std::unordered_map<uint64_t, std::vector<std::pair<std::array<double, 2>, Ends>>> points;
    auto bits = [](double v) {
        uint64_t b;
        v = v == 0.0 ? 0.0 : v;  // -0 and +0 are one point
        std::memcpy(&b, &v, sizeof(b));
        return b;
    };
    for (int32_t k = 0; k < static_cast<int32_t>(segments.size()); ++k) {
        const CheckSegment &s = segments[k];
        for (const std::array<double, 2> end :
             {std::array<double, 2>{s.x1, s.y1}, std::array<double, 2>{s.x2, s.y2}}) {
            auto &bucket = points[bits(end[0]) * 31 ^ bits(end[1])];
            auto found = std::find_if(bucket.begin(), bucket.end(), [&](const auto &entry) {
                return same_point(entry.first[0], entry.first[1], end[0], end[1]);
            });
            if (found == bucket.end()) {
                bucket.push_back({end, Ends()});
                found = bucket.end() - 1;
            }
            Ends &ends = found->second;
            if (ends.first < 0) ends.first = k;
            ends.last = k;
            // Two ends at a point are an ordinary joint of an outline; the third is the fault. If
            // segments 0, 1 and 4 end there, the meeting is {0, 4}.
            if (++ends.count > 2) {
                *meeting = {ends.first, k, end[0], end[1]};
                return true;
            }
        }
    }
    return false;
}
}  // namespace

bool find_crossing(const std::vector<CheckSegment> &segments, SegmentMeeting *meeting) {
    // Has to be checked separately: segments_meet passes pairs that share an end, so two outlines
    // touching at a common vertex would get through the pairwise test.
    if (find_crowded_end(segments, meeting)) return true;
    const Grid grid{grid_cell(segments)};
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;
    for (int32_t k = 0; k < static_cast<int32_t>(segments.size()); ++k) {
        const CheckSegment &s = segments[k];
        // A segment is filed under every cell its bounding box covers. A point where two segments
        // meet lies in both boxes, so the pair shares at least that cell.
        for (int64_t ix = grid.index(std::min(s.x1, s.x2)); ix <= grid.index(std::max(s.x1, s.x2));
             ++ix) {
            for (int64_t iy = grid.index(std::min(s.y1, s.y2));
                 iy <= grid.index(std::max(s.y1, s.y2)); ++iy) {
                cells[Grid::key(ix, iy)].push_back(k);
            }
        }
    }
    // The map has no fixed order, so with several meetings which one is reported is unspecified.
    for (const auto &cell : cells) {
        const std::vector<int32_t> &members = cell.second;
        for (size_t a = 0; a < members.size(); ++a) {
            for (size_t b = a + 1; b < members.size(); ++b) {
                double x, y;
                if (segments_meet(segments[members[a]], segments[members[b]], &x, &y)) {
                    *meeting = {std::min(members[a], members[b]), std::max(members[a], members[b]),
                                x, y};
                    return true;
                }
            }
        }
    }
    return false;
}

bool find_nesting(const std::vector<CheckSegment> &segments,
                  const std::vector<std::array<double, 2>> &test_points, int32_t *inner,
                  int32_t *outer) {
    const Grid grid{grid_cell(segments)};
    // Only the y index matters here: a ray along x can cross nothing but segments that reach the
    // row of its start.
    std::unordered_map<int64_t, std::vector<int32_t>> rows;
    for (int32_t k = 0; k < static_cast<int32_t>(segments.size()); ++k) {
        const CheckSegment &s = segments[k];
        for (int64_t iy = grid.index(std::min(s.y1, s.y2)); iy <= grid.index(std::max(s.y1, s.y2));
             ++iy) {
            rows[iy].push_back(k);
        }
    }
    // Indexed by loop number, as test_points is, so each segment's loop must be below
    // test_points.size(). Images carry their element's loop and count towards the same parity.
    std::vector<char> parity(test_points.size(), 0);
    std::vector<int32_t> touched;
    for (int32_t loop = 0; loop < static_cast<int32_t>(test_points.size()); ++loop) {
        const double px = test_points[loop][0], py = test_points[loop][1];
        const auto row = rows.find(grid.index(py));
        if (row == rows.end()) continue;
        // A ray from the point towards +x crosses a loop's boundary an odd number of times
        // when the point is inside it (each segment's lower end counts, its upper end not).
        for (int32_t k : row->second) {
            const CheckSegment &s = segments[k];
            // The two comparisons agree for a horizontal segment, which is skipped, so the
            // division below never has a zero divisor. At py = 1 a segment from y = 1 to 2 counts
            // and one from 0 to 1 does not, so a vertex at the ray's height is not counted twice.
            if (s.loop == loop || (s.y1 > py) == (s.y2 > py)) continue;
            const double x = s.x1 + (py - s.y1) * (s.x2 - s.x1) / (s.y2 - s.y1);
            if (x <= px) continue;
            // A loop whose parity goes 1, 0, 1 is listed twice; that does no harm, as the list is
            // only used to read and to clear.
            if (!parity[s.loop]) touched.push_back(s.loop);
            parity[s.loop] ^= 1;
        }
        for (int32_t other : touched) {
            if (parity[other]) {
                *inner = loop, *outer = other;
                return true;
            }
        }
        // Clearing just the loops that were hit keeps the cost tied to the crossings, not to the
        // number of loops.
        for (int32_t other : touched) parity[other] = 0;
        touched.clear();
    }
    return false;
}
