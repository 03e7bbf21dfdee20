// element_division.cpp: element ends along a piece, equal or graded towards corners
#include "project/element_division.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
constexpr double kPi = 3.14159265358979323846;
// Counts within this of an integer are taken as that integer, so that a piece of exactly k
// target lengths gets k elements, not k + 1 by rounding.
constexpr double kCountSlack = 1e-9;

// The graded size s(d) = min(h, s0 + g d) and its integral Phi(d) = int_0^d 1 / s.
struct SizeLaw {
    double h, g, s0, ramp;  // ramp: the distance where s reaches h

    explicit SizeLaw(double target)
        : h(target),
          g(std::log(kGradingRatio)),
          s0(kCornerSizeFraction * target * std::log(kGradingRatio) / (kGradingRatio - 1.0)),
          ramp((target - s0) / std::log(kGradingRatio)) {}
    double phi(double d) const {
        if (d <= ramp) return std::log1p(g * d / s0) / g;
        return std::log(h / s0) / g + (d - ramp) / h;
    }
    double distance(double p) const {
        const double at_ramp = std::log(h / s0) / g;
        if (p <= at_ramp) return s0 * std::expm1(g * p) / g;
        return ramp + (p - at_ramp) * h;
    }
};

// Phi along the piece (s from its start) and its inverse, for the corners it has.
struct PieceLaw {
    SizeLaw law;
    double length;
    PieceGrading grading;

    double phi(double s) const {
        if (grading.at_start && grading.at_end) {
            const double half = 0.5 * length;
            return s <= half ? law.phi(s) : 2.0 * law.phi(half) - law.phi(length - s);
        }
        if (grading.at_start) return law.phi(s);
        if (grading.at_end) return law.phi(length) - law.phi(length - s);
        return s / law.h;
    }
    double position(double p) const {
        if (grading.at_start && grading.at_end) {
            const double half = 0.5 * length, at_half = law.phi(half);
            return p <= at_half ? law.distance(p) : length - law.distance(2.0 * at_half - p);
        }
        if (grading.at_start) return law.distance(p);
        if (grading.at_end) return length - law.distance(law.phi(length) - p);
        return p * law.h;
    }
};

bool uniform_speed(const OutlinePiece &p) {
    if (!p.curved) return true;
    const double uu = p.ux * p.ux + p.uy * p.uy, vv = p.vx * p.vx + p.vy * p.vy;
    return std::fabs(uu - vv) <= 1e-14 * uu && std::fabs(p.ux * p.vx + p.uy * p.vy) <= 1e-14 * uu;
}

// Parameter fractions at arc lengths, for curves whose speed varies (ellipses): a table of the
// arc length at `steps` equal parameter steps (midpoint speeds), inverted piecewise linearly.
class ArcLengthTable {
  public:
    ArcLengthTable(const OutlinePiece &piece, int32_t steps) : cumulative_(steps + 1, 0.0) {
        const double dt = (piece.t1 - piece.t0) / steps;
        for (int32_t k = 0; k < steps; ++k) {
            const double t = piece.t0 + (k + 0.5) * dt;
            const double speed = std::hypot(-piece.ux * std::sin(t) + piece.vx * std::cos(t),
                                            -piece.uy * std::sin(t) + piece.vy * std::cos(t));
            cumulative_[k + 1] = cumulative_[k] + speed * std::fabs(dt);
        }
    }
    double fraction(double s_fraction) const {
        const double s = s_fraction * cumulative_.back();
        const auto upper = std::upper_bound(cumulative_.begin(), cumulative_.end(), s);
        const size_t k = std::min<size_t>(std::max<std::ptrdiff_t>(upper - cumulative_.begin(), 1),
                                          cumulative_.size() - 1);
        const double span = cumulative_[k] - cumulative_[k - 1];
        const double within = span > 0.0 ? (s - cumulative_[k - 1]) / span : 0.0;
        return (k - 1 + std::clamp(within, 0.0, 1.0)) / (cumulative_.size() - 1);
    }

  private:
    std::vector<double> cumulative_;
};
}  // namespace

double piece_element_count(const OutlinePiece &piece, double length, double target,
                           PieceGrading grading) {
    const PieceLaw law{SizeLaw(target), length, grading};
    double count = std::max(1.0, std::ceil(law.phi(length) - kCountSlack));
    if (piece.curved) {
        const double sweep_deg = std::fabs(piece.t1 - piece.t0) * 180.0 / kPi;
        count = std::max(count, std::ceil(sweep_deg / kMaxCurveDegreesPerElement - kCountSlack));
    }
    return count;
}

void divide_piece(const OutlinePiece &piece, double length, double target, PieceGrading grading,
                  int32_t count, std::vector<double> *x, std::vector<double> *y) {
    const PieceLaw law{SizeLaw(target), length, grading};
    const double total = law.phi(length);
    const bool uniform = uniform_speed(piece);
    const ArcLengthTable table(piece, uniform ? 1 : std::max(256, 16 * count));
    for (int32_t k = 0; k <= count; ++k) {
        const double s_fraction =
            length > 0.0 ? law.position(total * k / count) / length : double(k) / count;
        const double f = k == 0       ? 0.0
                         : k == count ? 1.0
                         : uniform    ? s_fraction
                                      : table.fraction(s_fraction);
        double px, py;
        piece_point(piece, f, &px, &py);
        x->push_back(px);
        y->push_back(py);
    }
}
