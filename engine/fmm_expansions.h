// fmm_expansions.h: the plane elastic field of line loads as complex series about a centre, and
// the translations of the fast multipole method
//
// The stresses and displacements of line loads in the infinite plane follow from two analytic
// potentials, phi and psi (Kolosov and Muskhelishvili): sxx + syy = 4 Re phi',
// syy - sxx + 2i sxy = 2 (conj(z) phi'' + psi'), 2G (ux + i uy) = kappa phi - z conj(phi') -
// conj(psi), tension positive. A box with centre c keeps phi and chi = psi + conj(c) phi', not
// psi: psi carries conj(z) of every load, which is large far from the origin, while chi's terms
// stay of the box's own size, so a translation loses no digits to where the model lies.
//
// A multipole about (c, R) holds a log term and a Laurent series in R / (z - c); a local series,
// a power series in (z - c) / R. Both are kept for phi and chi, with a constant displacement.
#pragma once

#include <cstdint>
#include <vector>

// A complex number with plain arithmetic: std::complex's product guards against infinities at
// the cost of a library call, which the series do not need.
struct Complex {
    double re = 0.0, im = 0.0;
};
inline Complex operator+(Complex a, Complex b) {
    return {a.re + b.re, a.im + b.im};
}
inline Complex operator-(Complex a, Complex b) {
    return {a.re - b.re, a.im - b.im};
}
inline Complex operator*(Complex a, Complex b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex operator*(double a, Complex b) {
    return {a * b.re, a * b.im};
}
inline Complex conj(Complex a) {
    return {a.re, -a.im};
}
inline Complex &operator+=(Complex &a, Complex b) {
    return a = a + b;
}
inline Complex operator-(Complex a) {
    return {-a.re, -a.im};
}
inline Complex reciprocal(Complex z) {
    const double scale = 1.0 / (z.re * z.re + z.im * z.im);
    return {z.re * scale, -z.im * scale};
}

// -1 / (2 pi (1 + kappa)): phi of a unit point force at z0 is this times log(z - z0).
inline double point_force_potential(double pi, double kappa) {
    return -1.0 / (2.0 * pi * (1.0 + kappa));
}
// 1 / 2G from disp_kernel = 1 / (8 pi G (1 - nu)), as 1 + kappa = 4 (1 - nu).
inline double inverse_two_g(double pi, double kappa, double disp_kernel) {
    return disp_kernel * pi * (1.0 + kappa);
}

// The series of one box: order + 1 terms each of phi and chi, and the displacement constant.
// For a multipole, term 0 is the coefficient of log(z - c); for a local series, the constant.
struct Expansion {
    std::vector<Complex> phi, chi;
    Complex displacement;
};

// The highest order of the series: 1e-16 of the acceptance ratio's powers.
constexpr int32_t kMaxOrder = 60;

// The elastic constants the series need, and the order and binomial table of the translations.
class ExpansionRules {
  public:
    // kappa = 3 - 4 nu; disp_kernel = 1 / (8 pi G (1 - nu)); order: terms past the log or
    // constant term, 1 to kMaxOrder.
    ExpansionRules(double pi, double kappa, double disp_kernel, int32_t order);
    ExpansionRules() = default;

    int32_t order() const { return order_; }
    Expansion empty() const;

    // Adds to a multipole about (c, R) the uniform line load of force per length `force`
    // (fx + i fy) between the points a and b, which lie within R of c.
    void add_line_load(Complex c, double radius, Complex a, Complex b, Complex force,
                       Expansion *multipole) const;
    // Adds a child's multipole about (c1, r1) to its parent's about (c2, r2).
    void shift_multipole(const Expansion &child, Complex c1, double r1, Complex c2, double r2,
                         Expansion *parent) const;
    // Adds a multipole about (cs, rs) to a local series about (ct, rt); the boxes must be well
    // apart, as the fast method's acceptance test makes them. With `cut_upward` the logarithm's
    // branch cut runs up from cs rather than left: a mirrored source above the ground surface
    // then meets every target below it on one branch, as the complement's closed form does,
    // wherever the target box's centre lies.
    void multipole_to_local(const Expansion &multipole, Complex cs, double rs, Complex ct,
                            double rt, Expansion *local, bool cut_upward = false) const;
    // Adds a parent's local series about (cp, rp) to its child's about (cc, rc).
    void shift_local(const Expansion &parent, Complex cp, double rp, Complex cc, double rc,
                     Expansion *child) const;

    // The field of a local series about (c, R) at z: twice the stresses (xx, yy, xy), as the
    // boundary kernels give them, and the displacement in the kernels' gauge.
    struct Field {
        double sxx2, syy2, sxy2;
        double ux, uy;
    };
    Field evaluate_local(const Expansion &local, Complex c, double radius, Complex z) const;
    // Adds to a local series about (c, R) the complement that frees the ground surface
    // y = elevation (ground_kernels.h), from a local series about the same box of the mirrored
    // sources' potentials phi0~ and chi0~.
    void add_complement(const Expansion &mirror, Complex c, double radius, double elevation,
                        Expansion *local) const;

  private:
    double kappa_ = 0.0, disp_kernel_ = 0.0;
    // point_force_potential and inverse_two_g of the constants.
    double potential_ = 0.0;
    double inverse_two_g_ = 0.0;
    int32_t order_ = 0;
    // binomial_[n * (2 order + 1) + k] = n choose k, n up to 2 order.
    std::vector<double> binomial_;
    double binomial(int32_t n, int32_t k) const { return binomial_[n * (2 * order_ + 1) + k]; }
};
