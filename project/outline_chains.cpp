// outline_chains.cpp: joining loose pieces into outlines through a hash grid of their ends
#include "project/outline_chains.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unordered_map>

namespace {
// End e of piece p is 2 p + e (0: start, 1: end).
struct EndGrid {
    double cell;
    std::unordered_map<uint64_t, std::vector<int32_t>> cells;

    static uint64_t key(int64_t ix, int64_t iy) {
        return (static_cast<uint64_t>(ix) << 32) ^ static_cast<uint64_t>(iy & 0xffffffff);
    }
    int64_t index(double v) const { return static_cast<int64_t>(std::floor(v / cell)); }
};

void end_point(const OutlinePiece &piece, int32_t end, double *x, double *y) {
    *x = end == 0 ? piece.x0 : piece.x1;
    *y = end == 0 ? piece.y0 : piece.y1;
}

std::string near_point(double x, double y) {
    char text[80];
    std::snprintf(text, sizeof(text), "near (%.9g, %.9g)", x, y);
    return text;
}
}  // namespace

Status join_pieces(const std::vector<OutlinePiece> &pieces, double tolerance,
                   std::vector<Outline> *outlines) {
    const int32_t count = static_cast<int32_t>(pieces.size());
    EndGrid grid{tolerance, {}};
    for (int32_t k = 0; k < 2 * count; ++k) {
        double x, y;
        end_point(pieces[k / 2], k % 2, &x, &y);
        grid.cells[EndGrid::key(grid.index(x), grid.index(y))].push_back(k);
    }
    // partner[k]: the one end that meets end k, or -1.
    std::vector<int32_t> partner(2 * count, -1);
    for (int32_t k = 0; k < 2 * count; ++k) {
        double x, y;
        end_point(pieces[k / 2], k % 2, &x, &y);
        std::vector<int32_t> met;
        const int64_t ix = grid.index(x), iy = grid.index(y);
        for (int64_t jx = ix - 1; jx <= ix + 1; ++jx) {
            for (int64_t jy = iy - 1; jy <= iy + 1; ++jy) {
                auto cell = grid.cells.find(EndGrid::key(jx, jy));
                if (cell == grid.cells.end()) continue;
                for (int32_t other : cell->second) {
                    double ox, oy;
                    end_point(pieces[other / 2], other % 2, &ox, &oy);
                    if (other != k && std::hypot(ox - x, oy - y) <= tolerance) met.push_back(other);
                }
            }
        }
        if (met.size() > 1) {
            std::string names = pieces[k / 2].origin;
            for (int32_t other : met) names += ", " + pieces[other / 2].origin;
            return Status::error("three or more ends meet " + near_point(x, y) + ": " + names);
        }
        if (!met.empty()) partner[k] = met[0];
    }

    std::vector<char> used(count, 0);
    // Follows the chain from piece `first` entered at its end `entry`.
    auto follow = [&](int32_t first, int32_t entry, Outline *outline) {
        int32_t piece = first, in = entry;
        while (true) {
            used[piece] = 1;
            OutlinePiece next = in == 0 ? pieces[piece] : reversed_piece(pieces[piece]);
            if (!outline->pieces.empty()) {
                next.x0 = outline->pieces.back().x1;  // met ends made equal
                next.y0 = outline->pieces.back().y1;
            }
            outline->pieces.push_back(next);
            const int32_t out = 2 * piece + (1 - in);
            const int32_t met = partner[out];
            if (met < 0) return;
            if (met / 2 == first && met % 2 == entry) {
                outline->closed = true;
                outline->pieces.back().x1 = outline->pieces.front().x0;
                outline->pieces.back().y1 = outline->pieces.front().y0;
                return;
            }
            if (used[met / 2]) return;
            piece = met / 2;
            in = met % 2;
        }
    };
    // Open chains first, from their free ends; what remains are loops.
    for (int32_t p = 0; p < count; ++p) {
        for (int32_t end = 0; end < 2 && !used[p]; ++end) {
            if (partner[2 * p + end] >= 0) continue;
            Outline outline;
            follow(p, end, &outline);
            outlines->push_back(std::move(outline));
        }
    }
    for (int32_t p = 0; p < count; ++p) {
        if (used[p]) continue;
        Outline outline;
        follow(p, 0, &outline);
        outlines->push_back(std::move(outline));
    }
    return Status();
}
