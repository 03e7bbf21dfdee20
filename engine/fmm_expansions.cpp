// fmm_expansions.cpp: the series of line loads about a centre and their translations
#include "engine/fmm_expansions.h"

#include <cmath>

namespace {
Complex complex_log(Complex z) {
    return {0.5 * std::log(z.re * z.re + z.im * z.im), std::atan2(z.im, z.re)};
}

// The Laurent series of phi' from a multipole's phi about a centre of radius r: term k of the
// result multiplies (r / (z - c))^k. The last term, past the order, is dropped with the rest.
void multipole_derivative(const std::vector<Complex> &phi, double r, Complex *out) {
    const int32_t order = static_cast<int32_t>(phi.size()) - 1;
    out[0] = {};
    if (order < 1) return;
    out[1] = (1.0 / r) * phi[0];
    for (int32_t k = 1; k < order; ++k) out[k + 1] = (-k / r) * phi[k];
}

// The power series of phi' from a local phi about a centre of radius r.
void local_derivative(const std::vector<Complex> &phi, double r, Complex *out) {
    const int32_t order = static_cast<int32_t>(phi.size()) - 1;
    for (int32_t m = 0; m < order; ++m) out[m] = ((m + 1) / r) * phi[m + 1];
    out[order] = {};
}

// derivative = series + shift * derivative, term by term.
void add_to_shifted(const std::vector<Complex> &series, Complex shift, Complex *derivative) {
    for (size_t k = 0; k < series.size(); ++k) derivative[k] = series[k] + shift * derivative[k];
}
}  // namespace

ExpansionRules::ExpansionRules(double pi, double kappa, double disp_kernel, int32_t order)
    : kappa_(kappa),
      disp_kernel_(disp_kernel),
      potential_(point_force_potential(pi, kappa)),
      inverse_two_g_(inverse_two_g(pi, kappa, disp_kernel)),
      order_(order) {
    const int32_t n = 2 * order + 1;
    binomial_.assign(static_cast<size_t>(n) * n, 0.0);
    for (int32_t i = 0; i < n; ++i) {
        binomial_[i * n] = 1.0;
        for (int32_t k = 1; k <= i; ++k) {
            binomial_[i * n + k] = binomial_[(i - 1) * n + k - 1] + binomial_[(i - 1) * n + k];
        }
    }
}

Expansion ExpansionRules::empty() const {
    Expansion e;
    e.phi.assign(order_ + 1, Complex{});
    e.chi.assign(order_ + 1, Complex{});
    return e;
}

void ExpansionRules::add_line_load(Complex c, double radius, Complex a, Complex b, Complex force,
                                   Expansion *multipole) const {
    const Complex d1 = (1.0 / radius) * (a - c), d2 = (1.0 / radius) * (b - c);
    const double length = std::hypot(b.re - a.re, b.im - a.im);
    const Complex along = (1.0 / length) * (b - a);
    // m[k] = integral of ((t - c) / R)^k over the line, |dt| = conj(along) dt.
    Complex m[kMaxOrder + 1];
    Complex p1 = d1, p2 = d2;  // d^(k+1)
    for (int32_t k = 0; k <= order_; ++k) {
        m[k] = (radius / (k + 1)) * (conj(along) * (p2 - p1));
        p1 = p1 * d1;
        p2 = p2 * d2;
    }
    // On the line conj(d) = slope d + offset.
    const Complex slope = conj(along) * conj(along);
    const Complex offset = conj(d1) - slope * d1;
    const Complex f_phi = potential_ * force;                    // phi: f_phi log(z - t)
    const Complex f_log = (-kappa_ * potential_) * conj(force);  // psi's log part
    const Complex f_cauchy = (-potential_) * force;              // psi's conj(t - c) / (z - t)
    multipole->phi[0] += length * f_phi;
    multipole->chi[0] += length * f_log;
    for (int32_t k = 1; k <= order_; ++k) {
        multipole->phi[k] += (-1.0 / k) * (f_phi * m[k]);
        multipole->chi[k] += (-1.0 / k) * (f_log * m[k]);
        multipole->chi[k] += f_cauchy * (slope * m[k] + offset * m[k - 1]);
    }
    // The element kernels' displacement differs from the plane's by this constant.
    multipole->displacement += (0.5 * disp_kernel_ * length) * force;
}

void ExpansionRules::shift_multipole(const Expansion &child, Complex c1, double r1, Complex c2,
                                     double r2, Expansion *parent) const {
    const Complex d = (1.0 / r2) * (c1 - c2);
    const double rho = r1 / r2;
    Complex chi[kMaxOrder + 1];
    multipole_derivative(child.phi, r1, chi);
    add_to_shifted(child.chi, conj(c2 - c1), chi);
    const Complex *from[2] = {child.phi.data(), chi};
    std::vector<Complex> *to[2] = {&parent->phi, &parent->chi};
    Complex d_power[kMaxOrder + 1], rho_power[kMaxOrder + 1];
    d_power[0] = {1.0, 0.0};
    rho_power[0] = {1.0, 0.0};
    for (int32_t k = 1; k <= order_; ++k) {
        d_power[k] = d_power[k - 1] * d;
        rho_power[k] = rho * rho_power[k - 1];
    }
    for (int32_t s = 0; s < 2; ++s) {
        const Complex *in = from[s];
        std::vector<Complex> &out = *to[s];
        out[0] += in[0];
        for (int32_t l = 1; l <= order_; ++l) {
            Complex sum = (-1.0 / l) * (in[0] * d_power[l]);
            for (int32_t k = 1; k <= l; ++k) {
                sum += binomial(l - 1, k - 1) * (in[k] * rho_power[k] * d_power[l - k]);
            }
            out[l] += sum;
        }
    }
    parent->displacement += child.displacement;
}

void ExpansionRules::multipole_to_local(const Expansion &multipole, Complex cs, double rs,
                                        Complex ct, double rt, Expansion *local,
                                        bool cut_upward) const {
    constexpr double kPi = 3.14159265358979323846;
    const Complex distance = ct - cs;
    const Complex inverse = reciprocal(distance);
    Complex log_distance = complex_log(distance);
    if (cut_upward && log_distance.im > 0.5 * kPi) log_distance.im -= 2.0 * kPi;
    const Complex source_ratio = rs * inverse, target_ratio = (-rt) * inverse;
    Complex chi[kMaxOrder + 1];
    multipole_derivative(multipole.phi, rs, chi);
    add_to_shifted(multipole.chi, conj(distance), chi);
    const Complex *from[2] = {multipole.phi.data(), chi};
    std::vector<Complex> *to[2] = {&local->phi, &local->chi};
    Complex scaled[kMaxOrder + 1];
    for (int32_t s = 0; s < 2; ++s) {
        const Complex *in = from[s];
        std::vector<Complex> &out = *to[s];
        // scaled[k] = in[k] (rs / D)^k
        Complex power = source_ratio;
        for (int32_t k = 1; k <= order_; ++k) {
            scaled[k] = in[k] * power;
            power = power * source_ratio;
        }
        Complex constant = in[0] * log_distance;
        for (int32_t k = 1; k <= order_; ++k) constant += scaled[k];
        out[0] += constant;
        Complex target_power = target_ratio;
        for (int32_t l = 1; l <= order_; ++l) {
            Complex sum = (-1.0 / l) * in[0];
            for (int32_t k = 1; k <= order_; ++k) sum += binomial(k + l - 1, l) * scaled[k];
            out[l] += target_power * sum;
            target_power = target_power * target_ratio;
        }
    }
    local->displacement += multipole.displacement;
}

void ExpansionRules::shift_local(const Expansion &parent, Complex cp, double rp, Complex cc,
                                 double rc, Expansion *child) const {
    const Complex d = (1.0 / rp) * (cc - cp);
    const double rho = rc / rp;
    Complex chi[kMaxOrder + 1];
    local_derivative(parent.phi, rp, chi);
    add_to_shifted(parent.chi, conj(cc - cp), chi);
    const Complex *from[2] = {parent.phi.data(), chi};
    std::vector<Complex> *to[2] = {&child->phi, &child->chi};
    Complex d_power[kMaxOrder + 1];
    d_power[0] = {1.0, 0.0};
    for (int32_t k = 1; k <= order_; ++k) d_power[k] = d_power[k - 1] * d;
    for (int32_t s = 0; s < 2; ++s) {
        const Complex *in = from[s];
        std::vector<Complex> &out = *to[s];
        double rho_power = 1.0;
        for (int32_t m = 0; m <= order_; ++m) {
            Complex sum;
            for (int32_t l = m; l <= order_; ++l) {
                sum += binomial(l, m) * (in[l] * d_power[l - m]);
            }
            out[m] += rho_power * sum;
            rho_power *= rho;
        }
    }
    child->displacement += parent.displacement;
}

ExpansionRules::Field ExpansionRules::evaluate_local(const Expansion &local, Complex c,
                                                     double radius, Complex z) const {
    const Complex w = (1.0 / radius) * (z - c);
    // Horner's rule for phi, phi', phi'', chi and chi' in w.
    Complex phi, phi1, phi2, chi, chi1;
    for (int32_t l = order_; l >= 0; --l) {
        phi2 = phi2 * w + 2.0 * phi1;
        phi1 = phi1 * w + phi;
        phi = phi * w + local.phi[l];
        chi1 = chi1 * w + chi;
        chi = chi * w + local.chi[l];
    }
    // Derivatives in w to derivatives in z.
    phi1 = (1.0 / radius) * phi1;
    phi2 = (1.0 / (radius * radius)) * phi2;
    chi1 = (1.0 / radius) * chi1;
    const double sum = 4.0 * phi1.re;                              // sxx + syy
    const Complex difference = 2.0 * (conj(z - c) * phi2 + chi1);  // syy - sxx + 2i sxy
    Field field;
    field.sxx2 = sum - difference.re;
    field.syy2 = sum + difference.re;
    field.sxy2 = difference.im;
    const Complex two_g_u = kappa_ * phi - (z - c) * conj(phi1) - conj(chi);
    field.ux = local.displacement.re - inverse_two_g_ * two_g_u.re;
    field.uy = local.displacement.im - inverse_two_g_ * two_g_u.im;
    return field;
}

void ExpansionRules::add_complement(const Expansion &mirror, Complex c, double radius,
                                    double elevation, Expansion *local) const {
    // With the surface's origin taken off, psi0~ = X - conj(c) Phi' for Phi = phi0~, X = chi0~,
    // so that phi1 = -z Phi' - psi0~ = -zeta Phi' - X and chi1 = psi1 + conj(c) phi1' = -Phi -
    // zeta phi1' (as psi1 = -Phi - z phi1'), zeta = z - conj(c) = R w + 2i h, h = c.y -
    // elevation: no coordinate larger than the box's distance from the surface enters. Term m
    // of zeta f' is m f_m + (2i h / R)(m + 1) f_(m+1); the series keep their order.
    const Complex g = {0.0, 2.0 * (c.im - elevation) / radius};
    const std::vector<Complex> &a = mirror.phi, &b = mirror.chi;
    std::vector<Complex> p(order_ + 2);
    for (int32_t m = 0; m <= order_; ++m) {
        const Complex next = m < order_ ? (m + 1.0) * (g * a[m + 1]) : Complex{};
        p[m] = -(static_cast<double>(m) * a[m] + next + b[m]);
    }
    for (int32_t m = 0; m <= order_; ++m) {
        const Complex q = -(a[m] + static_cast<double>(m) * p[m] + (m + 1.0) * (g * p[m + 1]));
        local->phi[m] += p[m];
        local->chi[m] += q;
    }
}
