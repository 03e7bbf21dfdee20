// low_rank.cpp: one admissible block in low-rank form, by adaptive cross approximation
#include "engine/low_rank.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/dot.h"
#include "engine/householder.h"
#include "engine/lapack_routines.h"

namespace {
// Cross approximation's rank on the boundary kernels at 1e-10, before recompression.
constexpr int32_t kExpectedRank = 24;

// The block's rows (or columns) as the source gives them, a node's two at a time, each fetched
// once: the second row of a node is often the next pivot.
class BlockLines {
  public:
    BlockLines(const BlockSource &source, int32_t row_begin, int32_t row_end, int32_t col_begin,
               int32_t col_end, bool rows)
        : source_(source),
          row_begin_(row_begin),
          row_end_(row_end),
          col_begin_(col_begin),
          col_end_(col_end),
          rows_(rows),
          length_(2 * (rows ? col_end - col_begin : row_end - row_begin)),
          slot_(rows ? row_end - row_begin : col_end - col_begin, -1) {}

    // Line `line` of the block (length: the block's columns for rows, its rows for columns),
    // valid until the next call; or null when the source gave a value that is not finite, whose
    // nodes bad_row() and bad_col() then name.
    const double *line(int32_t line) {
        const int32_t node = line / 2;
        if (slot_[node] < 0) {
            slot_[node] = static_cast<int32_t>(store_.size() / (2 * length_));
            store_.resize(store_.size() + 2 * length_);
            double *pair = store_.data() + slot_[node] * 2 * length_;
            if (rows_) {
                // The source writes the node's 2 x cols rows column-major: split them apart.
                scratch_.resize(2 * length_);
                source_.block(row_begin_ + node, row_begin_ + node + 1, col_begin_, col_end_,
                              scratch_.data(), 2);
                for (int64_t c = 0; c < length_; ++c) {
                    pair[c] = scratch_[2 * c];
                    pair[length_ + c] = scratch_[2 * c + 1];
                }
            } else {
                source_.block(row_begin_, row_end_, col_begin_ + node, col_begin_ + node + 1, pair,
                              length_);
            }
            for (int64_t k = 0; k < 2 * length_; ++k) {
                if (std::isfinite(pair[k])) continue;
                const auto across = static_cast<int32_t>((k % length_) / 2);
                bad_row_ = rows_ ? row_begin_ + node : row_begin_ + across;
                bad_col_ = rows_ ? col_begin_ + across : col_begin_ + node;
                return nullptr;
            }
        }
        return store_.data() + (slot_[node] * 2 + line % 2) * length_;
    }

    int32_t bad_row() const { return bad_row_; }
    int32_t bad_col() const { return bad_col_; }

  private:
    const BlockSource &source_;
    const int32_t row_begin_, row_end_, col_begin_, col_end_;
    const bool rows_;
    const int64_t length_;
    std::vector<int32_t> slot_;  // slot_[node]: where the node's pair sits in store_, or -1
    std::vector<double> store_, scratch_;
    int32_t bad_row_ = -1, bad_col_ = -1;
};

// residual = line - sum over the terms of weight[l * stride] * basis column l.
void subtract_terms(const double *line, const std::vector<double> &basis, int64_t length,
                    const double *weight, int64_t stride, int32_t rank, double *residual) {
    std::copy(line, line + length, residual);
    for (int32_t l = 0; l < rank; ++l) {
        const double w = weight[l * stride];
        const double *column = basis.data() + l * length;
        for (int64_t i = 0; i < length; ++i) residual[i] -= w * column[i];
    }
}

// Index of the largest magnitude among the entries not yet used, or -1.
int32_t largest_unused(const std::vector<double> &values, const std::vector<char> &used) {
    int32_t best = -1;
    double largest = -1.0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (!used[i] && std::fabs(values[i]) > largest) {
            largest = std::fabs(values[i]);
            best = static_cast<int32_t>(i);
        }
    }
    return best;
}

Status not_finite(const BlockLines &lines) {
    return Status::error("the matrix has a value that is not finite in the rows of node " +
                         std::to_string(lines.bad_row()) + " and the columns of node " +
                         std::to_string(lines.bad_col()) + " (cluster order)");
}

}  // namespace

Status approximate_block(const BlockSource &source, int32_t row_begin, int32_t row_end,
                         int32_t col_begin, int32_t col_end, double tolerance,
                         LowRankFactors *out) {
    const int32_t rows = 2 * (row_end - row_begin), cols = 2 * (col_end - col_begin);
    // Beyond this rank the factors would take more memory than the dense block.
    const auto max_rank =
        static_cast<int32_t>(std::max<int64_t>(1, int64_t(rows) * cols / (int64_t(rows) + cols)));
    BlockLines row_lines(source, row_begin, row_end, col_begin, col_end, true);
    BlockLines col_lines(source, row_begin, row_end, col_begin, col_end, false);
    std::vector<double> u, v, row(cols), col(rows);
    // Room for the ranks the boundary kernels reach, so that the factors seldom move.
    const int32_t expected_rank = std::min(max_rank, kExpectedRank);
    u.reserve(int64_t(rows) * expected_rank);
    v.reserve(int64_t(cols) * expected_rank);
    std::vector<char> row_used(rows, 0), col_used(cols, 0);
    double norm2 = 0.0;  // squared Frobenius norm of the approximation so far
    int32_t rank = 0, small_terms = 0, next_row = 0;
    // Two small terms in a row end it: one alone may be a lucky pivot.
    while (small_terms < 2) {
        if (rank == max_rank && small_terms == 0) {
            *out = LowRankFactors{rows, cols, 0, {}, {}, false};
            return Status();
        }
        if (rank == max_rank) break;
        row_used[next_row] = 1;
        const double *a_row = row_lines.line(next_row);
        if (a_row == nullptr) return not_finite(row_lines);
        subtract_terms(a_row, v, cols, u.data() + next_row, rows, rank, row.data());
        const int32_t pivot_col = largest_unused(row, col_used);
        if (pivot_col < 0 || row[pivot_col] == 0.0) {
            // The row is matched exactly: the block is done, or, with no term yet, the row was
            // zero and another is tried.
            if (rank > 0) break;
            next_row = static_cast<int32_t>(std::find(row_used.begin(), row_used.end(), 0) -
                                            row_used.begin());
            if (next_row == rows) break;  // a zero block
            continue;
        }
        col_used[pivot_col] = 1;
        const double *a_col = col_lines.line(pivot_col);
        if (a_col == nullptr) return not_finite(col_lines);
        const double scale = 1.0 / row[pivot_col];
        for (double &value : row) value *= scale;
        subtract_terms(a_col, u, rows, v.data() + pivot_col, cols, rank, col.data());
        // |S + u v^T|^2 = |S|^2 + 2 sum_l (u . u_l)(v . v_l) + |u|^2 |v|^2
        double cross = 0.0;
        for (int32_t l = 0; l < rank; ++l) {
            cross += dot(col.data(), u.data() + int64_t(l) * rows, rows) *
                     dot(row.data(), v.data() + int64_t(l) * cols, cols);
        }
        const double uu = dot(col.data(), col.data(), rows), vv = dot(row.data(), row.data(), cols);
        norm2 += 2.0 * cross + uu * vv;
        u.insert(u.end(), col.begin(), col.end());
        v.insert(v.end(), row.begin(), row.end());
        ++rank;
        small_terms = uu * vv <= tolerance * tolerance * norm2 ? small_terms + 1 : 0;
        next_row = largest_unused(col, row_used);
        if (next_row < 0) break;  // every row used: the approximation is exact
    }
    out->rows = rows;
    out->cols = cols;
    out->rank = rank;
    out->u = std::move(u);
    out->v = std::move(v);
    out->compressed = true;
    recompress(tolerance, out);
    return Status();
}

void recompress(double tolerance, LowRankFactors *factors) {
    const int k = factors->rank, rows = factors->rows, cols = factors->cols;
    if (k == 0) return;
    // u = Qu Ru and v = Qv Rv, so u v^T = Qu (Ru Rv^T) Qv^T: the SVD of the small middle gives
    // the singular values of the whole. Done on copies: without an SVD the factors stay.
    std::vector<double> qu = factors->u, qv = factors->v, tau_u(k), tau_v(k);
    householder_qr(rows, k, qu.data(), tau_u.data());
    householder_qr(cols, k, qv.data(), tau_v.data());
    std::vector<double> middle(int64_t(k) * k, 0.0);  // Ru Rv^T, both upper triangular
    for (int j = 0; j < k; ++j) {
        for (int i = 0; i < k; ++i) {
            double sum = 0.0;
            for (int l = std::max(i, j); l < k; ++l) {
                sum += qu[i + int64_t(l) * rows] * qv[j + int64_t(l) * cols];
            }
            middle[i + int64_t(j) * k] = sum;
        }
    }
    std::vector<double> sigma(k), left(int64_t(k) * k), right_t(int64_t(k) * k), work(1);
    int lwork = -1, info = 0;
    dgesvd_("S", "S", &k, &k, middle.data(), &k, sigma.data(), left.data(), &k, right_t.data(), &k,
            work.data(), &lwork, &info, 1, 1);
    work.resize(std::max<size_t>(1, static_cast<size_t>(work[0])));
    lwork = static_cast<int>(work.size());
    dgesvd_("S", "S", &k, &k, middle.data(), &k, sigma.data(), left.data(), &k, right_t.data(), &k,
            work.data(), &lwork, &info, 1, 1);
    if (info != 0) return;

    double total = 0.0;
    for (double s : sigma) total += s * s;
    int keep = k;
    double dropped = 0.0;
    while (keep > 0 &&
           dropped + sigma[keep - 1] * sigma[keep - 1] <= tolerance * tolerance * total) {
        dropped += sigma[keep - 1] * sigma[keep - 1];
        --keep;
    }
    // New u = Qu [left_keep sigma_keep; 0], new v = Qv [right_keep; 0].
    std::vector<double> new_u(int64_t(rows) * keep, 0.0), new_v(int64_t(cols) * keep, 0.0);
    for (int j = 0; j < keep; ++j) {
        for (int i = 0; i < k; ++i) {
            new_u[i + int64_t(j) * rows] = left[i + int64_t(j) * k] * sigma[j];
            new_v[i + int64_t(j) * cols] = right_t[j + int64_t(i) * k];
        }
    }
    apply_householder_q(rows, k, qu.data(), tau_u.data(), keep, new_u.data());
    apply_householder_q(cols, k, qv.data(), tau_v.data(), keep, new_v.data());
    factors->rank = keep;
    factors->u = std::move(new_u);
    factors->v = std::move(new_v);
}
