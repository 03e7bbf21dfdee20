// boundary_chains.cpp: the boundary as chains of segments joined end to start, for drawing
//
// The chains are grown in passes over the segments in order, as a scan of every segment per step
// would grow them, but the segment that comes next in a pass is found in the cells of the
// segments' starts and ends: O(N) instead of O(N^2) for N segments in a plain boundary.
#include "rokamap/boundary_chains.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/cell_table.h"

namespace {
// The ends of one kind (all starts, or all ends) of the segments filed under square cells.
class EndIndex {
  public:
    // Cells of side `size`; an end is filed under every cell within `reach` of it. One cell
    // holds every end when `one_cell`.
    EndIndex(const std::vector<BoundarySegment> &segments, bool starts, double size, double reach,
             bool one_cell)
        : segments_(segments), starts_(starts), size_(size), one_cell_(one_cell) {
        for (size_t k = 0; k < segments.size(); ++k) {
            const int32_t item = static_cast<int32_t>(k);
            if (one_cell) {
                table_.add(0, 1.0, 0.0, 0.0, 0.0, item);
            } else {
                table_.add(0, size, x_of(k), y_of(k), reach, item);
            }
        }
        table_.finish();
    }

    // The lowest segment k >= first, not used, whose end of this kind lies within `tolerance` of
    // (x, y); segments.size() when there is none.
    size_t first_meeting(double x, double y, size_t first, const std::vector<bool> &used,
                         double tolerance) const {
        size_t best = segments_.size();
        const auto visit = [&](int32_t item) {
            const size_t k = static_cast<size_t>(item);
            if (k < first || used[k]) return true;
            if (std::hypot(x_of(k) - x, y_of(k) - y) > tolerance) return true;
            best = k;
            return false;
        };
        if (one_cell_) {
            table_.visit_cell(0, 1.0, 0.0, 0.0, visit);
        } else {
            table_.visit_cell(0, size_, x, y, visit);
        }
        return best;
    }

  private:
    double x_of(size_t k) const { return starts_ ? segments_[k].x1 : segments_[k].x2; }
    double y_of(size_t k) const { return starts_ ? segments_[k].y1 : segments_[k].y2; }

    const std::vector<BoundarySegment> &segments_;
    bool starts_;
    double size_;
    bool one_cell_;
    CellTable table_;
};

// A chain being grown at both ends: the points before its first segment's start are kept
// reversed, so that growing it at either end is O(1).
struct GrowingChain {
    std::vector<double> front_x, front_y, back_x, back_y;
    double first_x() const { return front_x.empty() ? back_x.front() : front_x.back(); }
    double first_y() const { return front_y.empty() ? back_y.front() : front_y.back(); }
    BoundaryChain finished() {
        BoundaryChain chain;
        chain.x.assign(front_x.rbegin(), front_x.rend());
        chain.x.insert(chain.x.end(), back_x.begin(), back_x.end());
        chain.y.assign(front_y.rbegin(), front_y.rend());
        chain.y.insert(chain.y.end(), back_y.begin(), back_y.end());
        return chain;
    }
};
}  // namespace

std::vector<BoundaryChain> boundary_chains(const std::vector<BoundarySegment> &segments,
                                           double tolerance) {
    const auto meets = [tolerance](double xa, double ya, double xb, double yb) {
        return std::hypot(xa - xb, ya - yb) <= tolerance;
    };
    // Cells of about the typical segment's length and at least four tolerances, never so narrow
    // that a cell number overflows; an end is filed under the cells within the tolerance of it
    // and a few units in the last place more, for the rounding of the distance. For ends or a
    // tolerance beyond the reals, one cell holds everything.
    double largest = 0.0;
    bool finite = std::isfinite(tolerance);
    std::vector<double> lengths;
    for (const BoundarySegment &s : segments) {
        for (const double v : {s.x1, s.y1, s.x2, s.y2}) {
            finite = finite && std::isfinite(v);
            largest = std::max(largest, std::fabs(v));
        }
        lengths.push_back(std::hypot(s.x2 - s.x1, s.y2 - s.y1));
    }
    const double joining = tolerance > 0.0 ? tolerance : 0.0;  // NaN and below 0 join nothing
    const double reach = joining * (1.0 + 1e-9) + std::ldexp(largest, -50);
    double size = std::max(4.0 * joining, std::ldexp(largest, -40));
    if (finite && !lengths.empty()) {
        std::nth_element(lengths.begin(), lengths.begin() + lengths.size() / 2, lengths.end());
        size = std::max(size, lengths[lengths.size() / 2]);
    }
    if (!(size > 0.0)) size = 1.0;  // every coordinate is 0
    const EndIndex starts(segments, true, size, reach, !finite);
    const EndIndex ends(segments, false, size, reach, !finite);

    const size_t none = segments.size();
    std::vector<bool> used(segments.size(), false);
    std::vector<BoundaryChain> chains;
    for (size_t first = 0; first < segments.size(); ++first) {
        if (used[first]) continue;
        used[first] = true;
        GrowingChain chain;
        chain.back_x = {segments[first].x1, segments[first].x2};
        chain.back_y = {segments[first].y1, segments[first].y2};
        for (bool grew = true; grew;) {
            grew = false;
            // The next segment of the pass that starts at the chain's end (which goes first) or
            // ends at its start.
            for (size_t k = 0;; ++k) {
                const size_t onto_end = starts.first_meeting(
                    chain.back_x.back(), chain.back_y.back(), k, used, tolerance);
                const size_t onto_start =
                    ends.first_meeting(chain.first_x(), chain.first_y(), k, used, tolerance);
                k = std::min(onto_end, onto_start);
                if (k == none) break;
                const BoundarySegment &s = segments[k];
                if (k == onto_end) {
                    chain.back_x.push_back(s.x2);
                    chain.back_y.push_back(s.y2);
                } else {
                    chain.front_x.push_back(s.x1);
                    chain.front_y.push_back(s.y1);
                }
                used[k] = true;
                grew = true;
            }
        }
        BoundaryChain finished = chain.finished();
        finished.closed = finished.x.size() > 3 && meets(finished.x.front(), finished.y.front(),
                                                         finished.x.back(), finished.y.back());
        chains.push_back(std::move(finished));
    }
    return chains;
}
