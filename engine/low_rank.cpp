// low_rank.cpp: one admissible block in low-rank form, by adaptive cross approximation
//
// Partial pivoting alone ends on what it has seen: on collinear elements the 2 x 2 kernel has
// exact zeros, a block's shear and normal parts never meet, and a walk that starts in one part
// never enters the other. So every stop is tested on fresh rows and columns drawn at random from
// those not yet used, a node's two at a time (both parts of the block in every draw); where the
// test finds an error the walk pivots there and goes on. A single walk over the whole block keeps
// one set of factors and its recompression; separate blocks per component would need four
// walks, four factor sets and a product that knows of them, for a fault only the test can catch
// anyway in blocks whose parts are coupled but weakly.
#include "engine/low_rank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/dot.h"
#include "engine/householder.h"
#include "engine/lapack_routines.h"

namespace {
// Cross approximation's rank on the boundary kernels at 1e-10, before recompression.
constexpr int32_t kExpectedRank = 24;
// Row nodes and column nodes (two lines each) drawn for every test of a stop.
constexpr int32_t kTestNodes = 3;

// What the approximation holds, counted in the solve's budget before it is allocated and given
// back when the approximation ends, but for the factors it hands over.
class Workspace {
  public:
    explicit Workspace(MemoryBudget *budget) : budget_(budget) {}
    ~Workspace() {
        if (budget_ != nullptr) budget_->release(held_);
    }
    Workspace(const Workspace &) = delete;
    Workspace &operator=(const Workspace &) = delete;

    // Makes room in `values` for `size` entries, doubling its capacity; false, with `values`
    // left as it was, when the budget refuses the new storage (old and new are held at once
    // while it moves).
    bool fit(std::vector<double> *values, size_t size) {
        if (size <= values->capacity()) return true;
        const size_t capacity = std::max(size, 2 * values->capacity());
        if (!take(sizeof(double) * capacity)) return false;
        const uint64_t old = sizeof(double) * values->capacity();
        values->reserve(capacity);
        give(old);
        return true;
    }
    bool take(uint64_t bytes) {
        if (budget_ != nullptr && !budget_->reserve(bytes)) {
            refused_ = bytes;
            return false;
        }
        held_ += bytes;
        return true;
    }
    void give(uint64_t bytes) {
        if (budget_ != nullptr) budget_->release(bytes);
        held_ -= bytes;
    }
    // The bytes of the factors handed over stay counted, now the caller's.
    void hand_over(uint64_t bytes) { held_ -= bytes; }
    uint64_t refused() const { return refused_; }

  private:
    MemoryBudget *budget_;
    uint64_t held_ = 0, refused_ = 0;
};

// The block's rows (or columns) as the source gives them, a node's two at a time, each fetched
// once: the second row of a node is often the next pivot.
class BlockLines {
  public:
    BlockLines(const BlockSource &source, int32_t row_begin, int32_t row_end, int32_t col_begin,
               int32_t col_end, bool rows, Workspace *workspace)
        : source_(source),
          row_begin_(row_begin),
          row_end_(row_end),
          col_begin_(col_begin),
          col_end_(col_end),
          rows_(rows),
          length_(2 * (rows ? col_end - col_begin : row_end - row_begin)),
          slot_(rows ? row_end - row_begin : col_end - col_begin, -1),
          workspace_(workspace) {}

    // Line `line` of the block (length: the block's columns for rows, its rows for columns),
    // valid until the next call; or null when the budget refused its storage (over_budget()) or
    // the source gave a value that is not finite, whose nodes bad_row() and bad_col() then name.
    const double *line(int32_t line) {
        const int32_t node = line / 2;
        if (slot_[node] < 0) {
            const size_t size = store_.size() + 2 * length_;
            if (!workspace_->fit(&store_, size) ||
                (rows_ && !workspace_->fit(&scratch_, 2 * length_))) {
                over_budget_ = true;
                return nullptr;
            }
            slot_[node] = static_cast<int32_t>(store_.size() / (2 * length_));
            store_.resize(size);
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

    bool over_budget() const { return over_budget_; }
    int32_t bad_row() const { return bad_row_; }
    int32_t bad_col() const { return bad_col_; }

  private:
    const BlockSource &source_;
    const int32_t row_begin_, row_end_, col_begin_, col_end_;
    const bool rows_;
    const int64_t length_;
    std::vector<int32_t> slot_;  // slot_[node]: where the node's pair sits in store_, or -1
    std::vector<double> store_, scratch_;
    Workspace *workspace_;
    bool over_budget_ = false;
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

// The lines' failure: a value that is not finite, or the budget's refusal.
Status line_failure(const BlockLines &lines, const MemoryBudget *budget, uint64_t refused) {
    if (lines.over_budget()) return budget->refusal("the cross approximation of a block", refused);
    return Status::error("the matrix has a value that is not finite in the rows of node " +
                         std::to_string(lines.bad_row()) + " and the columns of node " +
                         std::to_string(lines.bad_col()) + " (cluster order)");
}

// A fixed sequence of draws per block and test, so that the factors do not depend on the
// threads or on the order the blocks are built in (splitmix64).
class Draws {
  public:
    Draws(int32_t row_begin, int32_t col_begin, int32_t test)
        : state_((uint64_t(uint32_t(row_begin)) << 32 | uint32_t(col_begin)) ^
                 (uint64_t(test) * 0x9e3779b97f4a7c15ULL)) {}
    // A number in 0..count-1.
    int32_t below(int32_t count) { return static_cast<int32_t>(next() % uint64_t(count)); }

  private:
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    uint64_t state_;
};

// Up to kTestNodes nodes of `nodes` none of whose two lines is used, drawn without repeats.
std::vector<int32_t> draw_nodes(int32_t nodes, const std::vector<char> &used, Draws *draws) {
    std::vector<int32_t> open;
    for (int32_t k = 0; k < nodes; ++k) {
        if (!used[2 * k] && !used[2 * k + 1]) open.push_back(k);
    }
    std::vector<int32_t> drawn;
    while (!open.empty() && drawn.size() < size_t(kTestNodes)) {
        const int32_t pick = draws->below(static_cast<int32_t>(open.size()));
        drawn.push_back(open[pick]);
        open[pick] = open.back();
        open.pop_back();
    }
    return drawn;
}

// One cross approximation: the block's lines, the terms so far and the lines they used.
struct Cross {
    int32_t rows, cols;
    BlockLines &row_lines, &col_lines;
    std::vector<double> &u, &v;
    std::vector<char> &row_used, &col_used;
    int32_t rank;
};

// What the tested lines show: the squared error of the whole block their own errors suggest
// (the larger of the rows' and the columns' estimate), the largest error and its row.
struct TestedLines {
    double estimate = 0.0, largest = 0.0;
    int32_t pivot_row = -1;
};

// Tests the lines of the drawn nodes: rows when `rows`, else columns. False when a line failed.
bool test_lines(const Cross &x, bool rows, const std::vector<int32_t> &nodes,
                std::vector<double> *error, TestedLines *tested) {
    BlockLines &lines = rows ? x.row_lines : x.col_lines;
    const int32_t length = rows ? x.cols : x.rows;
    const std::vector<char> &across_used = rows ? x.col_used : x.row_used;
    const std::vector<char> &own_used = rows ? x.row_used : x.col_used;
    const int64_t open = std::count(own_used.begin(), own_used.end(), 0);
    double sum = 0.0;
    for (int32_t node : nodes) {
        for (int32_t line = 2 * node; line < 2 * node + 2; ++line) {
            const double *a = lines.line(line);
            if (a == nullptr) return false;
            if (rows) {
                subtract_terms(a, x.v, length, x.u.data() + line, x.rows, x.rank, error->data());
            } else {
                subtract_terms(a, x.u, length, x.v.data() + line, x.cols, x.rank, error->data());
            }
            for (int32_t k = 0; k < length; ++k) {
                const double e = (*error)[k];
                sum += e * e;
                if (across_used[k] || !(std::fabs(e) > tested->largest)) continue;
                tested->largest = std::fabs(e);
                tested->pivot_row = rows ? line : k;
            }
        }
    }
    if (!nodes.empty()) {
        tested->estimate = std::max(tested->estimate, sum * double(open) / (2.0 * nodes.size()));
    }
    return true;
}

// The test of a stop on fresh lines, a node's two at a time: `pivot_row` gets -1 when the error
// they suggest is within the tolerance, else the row of the largest error they show.
Status test_stop(const Cross &x, double tolerance, double norm2, Draws *draws,
                 const MemoryBudget *budget, const Workspace &workspace, int32_t *pivot_row) {
    std::vector<double> error(std::max(x.rows, x.cols));
    TestedLines tested;
    const std::vector<int32_t> row_nodes = draw_nodes(x.rows / 2, x.row_used, draws);
    if (!test_lines(x, true, row_nodes, &error, &tested)) {
        return line_failure(x.row_lines, budget, workspace.refused());
    }
    const std::vector<int32_t> col_nodes = draw_nodes(x.cols / 2, x.col_used, draws);
    if (!test_lines(x, false, col_nodes, &error, &tested)) {
        return line_failure(x.col_lines, budget, workspace.refused());
    }
    const bool within = tested.estimate <= tolerance * tolerance * norm2;
    *pivot_row = within || tested.largest == 0.0 ? -1 : tested.pivot_row;
    return Status();
}
}  // namespace

Status approximate_block(const BlockSource &source, int32_t row_begin, int32_t row_end,
                         int32_t col_begin, int32_t col_end, double tolerance, MemoryBudget *budget,
                         LowRankFactors *out) {
    const int32_t rows = 2 * (row_end - row_begin), cols = 2 * (col_end - col_begin);
    // Beyond this rank the factors would take more memory than the dense block.
    const auto max_rank =
        static_cast<int32_t>(std::max<int64_t>(1, int64_t(rows) * cols / (int64_t(rows) + cols)));
    Workspace workspace(budget);
    // The lines in hand and the test's: a few of each length.
    const uint64_t scratch = 4 * sizeof(double) * (uint64_t(rows) + cols);
    if (!workspace.take(scratch)) {
        return budget->refusal("the cross approximation of a block", scratch);
    }
    BlockLines row_lines(source, row_begin, row_end, col_begin, col_end, true, &workspace);
    BlockLines col_lines(source, row_begin, row_end, col_begin, col_end, false, &workspace);
    std::vector<double> u, v, row(cols), col(rows);
    std::vector<char> row_used(rows, 0), col_used(cols, 0);
    // Room for the ranks the boundary kernels reach, so that the factors seldom move.
    const int32_t expected_rank = std::min(max_rank, kExpectedRank);
    if (!workspace.fit(&u, size_t(rows) * expected_rank) ||
        !workspace.fit(&v, size_t(cols) * expected_rank)) {
        return budget->refusal("the cross approximation of a block", workspace.refused());
    }
    double norm2 = 0.0;  // squared Frobenius norm of the approximation so far
    int32_t rank = 0, small_terms = 0, next_row = 0, tests = 0;
    for (;;) {
        // Two small terms in a row end a walk: one alone may be a lucky pivot.
        bool stop = small_terms >= 2 || next_row < 0;
        if (!stop) {
            if (rank == max_rank) {
                *out = LowRankFactors{rows, cols, 0, {}, {}, false};
                return Status();
            }
            row_used[next_row] = 1;
            const double *a_row = row_lines.line(next_row);
            if (a_row == nullptr) return line_failure(row_lines, budget, workspace.refused());
            subtract_terms(a_row, v, cols, u.data() + next_row, rows, rank, row.data());
            const int32_t pivot_col = largest_unused(row, col_used);
            // A row matched exactly ends the walk too.
            stop = pivot_col < 0 || row[pivot_col] == 0.0;
            if (!stop) {
                col_used[pivot_col] = 1;
                const double *a_col = col_lines.line(pivot_col);
                if (a_col == nullptr) return line_failure(col_lines, budget, workspace.refused());
                const double scale = 1.0 / row[pivot_col];
                for (double &value : row) value *= scale;
                subtract_terms(a_col, u, rows, v.data() + pivot_col, cols, rank, col.data());
                // |S + u v^T|^2 = |S|^2 + 2 sum_l (u . u_l)(v . v_l) + |u|^2 |v|^2
                double cross = 0.0;
                for (int32_t l = 0; l < rank; ++l) {
                    cross += dot(col.data(), u.data() + int64_t(l) * rows, rows) *
                             dot(row.data(), v.data() + int64_t(l) * cols, cols);
                }
                const double uu = dot(col.data(), col.data(), rows);
                const double vv = dot(row.data(), row.data(), cols);
                norm2 += 2.0 * cross + uu * vv;
                if (!workspace.fit(&u, u.size() + rows) || !workspace.fit(&v, v.size() + cols)) {
                    return budget->refusal("the cross approximation of a block",
                                           workspace.refused());
                }
                u.insert(u.end(), col.begin(), col.end());
                v.insert(v.end(), row.begin(), row.end());
                ++rank;
                small_terms = uu * vv <= tolerance * tolerance * norm2 ? small_terms + 1 : 0;
                next_row = largest_unused(col, row_used);
                continue;
            }
        }
        int32_t pivot_row = -1;
        Draws draws(row_begin, col_begin, tests++);
        const Cross x{rows, cols, row_lines, col_lines, u, v, row_used, col_used, rank};
        const Status tested = test_stop(x, tolerance, norm2, &draws, budget, workspace, &pivot_row);
        if (!tested.ok()) return tested;
        if (pivot_row < 0) break;
        next_row = pivot_row;
        small_terms = 0;
    }
    const uint64_t held = sizeof(double) * (u.capacity() + v.capacity());
    out->rows = rows;
    out->cols = cols;
    out->rank = rank;
    out->u = std::move(u);
    out->v = std::move(v);
    out->compressed = true;
    // Recompression holds two more copies of the factors at its height.
    if (!workspace.take(2 * held)) {
        return budget->refusal("the recompression of a block", workspace.refused());
    }
    recompress(tolerance, out);
    workspace.give(2 * held);
    const uint64_t kept = sizeof(double) * (out->u.capacity() + out->v.capacity());
    workspace.give(held - kept);
    workspace.hand_over(kept);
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
