// ground_kernels.cpp: the complement of the half-plane kernel, in closed form over an element
#include "engine/ground_kernels.h"

#include <cmath>

#include "engine/slot_math.h"
#include "engine/vector_clones.h"

namespace {
// The constants the complement needs.
struct GroundConstants {
    double kappa;
    // point_force_potential.
    double potential;
    // 1 / 2G.
    double inverse_two_g;
};

GroundConstants ground_constants(const ElasticConstants &constants) {
    const double kappa = constants.three_minus_four_nu;
    return {kappa, point_force_potential(constants.pi, kappa),
            inverse_two_g(constants.pi, kappa, constants.disp_kernel)};
}

// The complement's parts of every slot of a run at one point, per unit shear-type (index 0) and
// normal-type (1) load: twice the stresses in the point's frame, as they add to its sums, and the
// displacement.
struct alignas(64) RunFields {
    double a[2][kBlockSlots], b[2][kBlockSlots], t[2][kBlockSlots];
    double ux[2][kBlockSlots], uy[2][kBlockSlots];
};

// i y v.
inline Complex times_i(double y, Complex v) {
    return {-y * v.im, y * v.re};
}

// The complement of one slot from a to b (its direction e, sign product p) at z = i y, the
// origin on the surface above the point, with l = ln(w_a / w_b), log_b = ln w_b and 1 / |w|^2
// of both ends, w = z - conj(end). Over the mirrored ends A, B: phi0~ = P conj(F) e I0, I0 =
// integral of ln(z - tau) from A to B; psi0~ = e (-kappa P F I0 - P conj(F) K), K = integral of
// t(tau) / (z - tau), t = a + e^2 (tau - A) the source point. Then
//   phi1' = -phi0~' - z phi0~'' - psi0~' = kappa P e F l + P e conj(F) u1,
//   phi1'' = kappa P e F l' + P e conj(F) u2,
//   u1 = -l - z l' + K', u2 = -2 l' - z l'' + K'', K' = e^2 (l + w_a l') + a l',
// and conj(z) phi1'' + psi1' = -2i y phi1'' - phi0~' - phi1', as psi1' = -phi0~' - phi1' -
// z phi1''. A value f F + fc conj(F) is X + Y for the shear-type load's force F = e and
// p i (X - Y) for the normal-type's F = p i e, X = f e and Y = fc conj(e), |e| = 1.
template <bool Stresses, bool Displacements>
__attribute__((always_inline)) inline void slot_fields(const GroundConstants &g, Complex a,
                                                       Complex b, Complex e, double p, double y,
                                                       Complex l, Complex log_b, double inv_qa,
                                                       double inv_qb, Complex frame, int32_t k,
                                                       RunFields *out) {
    const Complex w_a = {-a.re, y + a.im};  // z - conj(a)
    const Complex inv_a = inv_qa * conj(w_a), inv_b = inv_qb * Complex{-b.re, -(y + b.im)};
    const Complex l1 = inv_a - inv_b;          // l'
    const Complex l2 = -l1 * (inv_a + inv_b);  // l'' = 1 / w_b^2 - 1 / w_a^2
    const Complex e2 = e * e;
    const Complex e2_l = e2 * l, e2_l1 = e2 * l1;
    const Complex m = e2 * w_a + a;  // K' = e^2 l + m l', K'' = 2 e^2 l' + m l''
    const Complex u1 = e2_l + m * l1 - l - times_i(y, l1);
    const Complex u2 = 2.0 * e2_l1 + m * l2 - 2.0 * l1 - times_i(y, l2);
    const double kp = g.kappa * g.potential;
    // phi1' and half of conj(z) phi1'' + psi1', as X and Y.
    const Complex x1 = kp * e2_l, y1 = g.potential * u1;
    const Complex xd = kp * (-2.0 * times_i(y, e2_l1) - e2_l);
    const Complex yd = g.potential * (-2.0 * times_i(y, u2) - l - u1);
    const Complex turned_shear = 2.0 * ((xd + yd) * frame);
    const Complex turned_normal = (2.0 * p) * times_i(1.0, (xd - yd) * frame);
    const double sum_shear = 4.0 * (x1.re + y1.re);        // sxx + syy
    const double sum_normal = -4.0 * p * (x1.im - y1.im);  // 4 Re(p i (X - Y))
    if (Stresses) {
        out->a[0][k] = sum_shear - turned_shear.re;
        out->b[0][k] = sum_shear + turned_shear.re;
        out->t[0][k] = turned_shear.im;
        out->a[1][k] = sum_normal - turned_normal.re;
        out->b[1][k] = sum_normal + turned_normal.re;
        out->t[1][k] = turned_normal.im;
    }
    if (!Displacements) return;
    // I0 = w_a l + (B - A)(ln w_b - 1), K = e^2 (w_a l - (B - A)) + a l; phi1 = -z phi0~' -
    // psi0~, and 2G u = kappa phi1 - z conj(phi1') - conj(psi1) = kappa phi1 - 2i y conj(phi1')
    // + conj(phi0~), as psi1 = -phi0~ - z phi1'.
    const Complex mirror_length = conj(b - a);
    const Complex w_a_l = w_a * l;
    const Complex i0 = w_a_l + mirror_length * (log_b - Complex{1.0, 0.0});
    const Complex k0 = e2 * (w_a_l - mirror_length) + a * l;
    const Complex xu =
        g.potential * (g.kappa * g.kappa * (e2 * i0) - 2.0 * times_i(y, conj(u1)) + conj(i0));
    const Complex yu = kp * (k0 - times_i(y, l) - 2.0 * times_i(y, conj(e2_l)));
    const Complex u_shear = xu + yu, u_normal = p * times_i(1.0, xu - yu);
    out->ux[0][k] = -g.inverse_two_g * u_shear.re;
    out->uy[0][k] = -g.inverse_two_g * u_shear.im;
    out->ux[1][k] = -g.inverse_two_g * u_normal.re;
    out->uy[1][k] = -g.inverse_two_g * u_normal.im;
}

// Past this |s|^2, s = (w_a - w_b) / (w_a + w_b), ln(w_a / w_b) = 2 atanh(s) is taken by the
// vector unit's logarithm and angle; within it, by atanh's series to s^13, whose first term left
// out is below 2e-17 of the sum: an element at least some ten lengths from its mirror.
constexpr double kSeriesLimit = 0.0025;

// The arguments of the logarithms of `count` slots at z = i depth: ln(w_a / w_b) from the ratio
// of |w|^2 and the angle of w_a conj(w_b), or from s; for the displacements ln w_b from |w_b|^2
// and w_b, its argument taken in [-pi, 0]; and 1 / |w|^2 of both ends. Restricted rows, so that
// GCC vectorises the loop. Returns how many slots lie past kSeriesLimit.
template <bool Displacements>
__attribute__((always_inline)) inline int32_t mirror_terms(
    int32_t count, double x, double depth, double elevation, const double *__restrict start_x,
    const double *__restrict start_y, const double *__restrict end_x,
    const double *__restrict end_y, double *__restrict ratio, double *__restrict ordinate,
    double *__restrict abscissa, double *__restrict s_re, double *__restrict s_im,
    double *__restrict inv_qa, double *__restrict inv_qb, double *__restrict q_b,
    double *__restrict w_b_re, double *__restrict w_b_im) {
    int32_t near = 0;  // counted rather than searched, so that the loop vectorises
    for (int32_t k = 0; k < count; ++k) {
        const double a_re = x - start_x[k], a_im = depth + (start_y[k] - elevation);  // w_a
        const double b_re = x - end_x[k], b_im = depth + (end_y[k] - elevation);      // w_b
        const double qa = a_re * a_re + a_im * a_im;
        const double qb = b_re * b_re + b_im * b_im;
        // One division for three: 1 / |w_a|^2, 1 / |w_b|^2 and their ratio.
        const double inverse = 1.0 / (qa * qb);
        inv_qa[k] = qb * inverse;
        inv_qb[k] = qa * inverse;
        ratio[k] = qa * qa * inverse;
        ordinate[k] = a_im * b_re - a_re * b_im;  // w_a conj(w_b)
        abscissa[k] = a_re * b_re + a_im * b_im;
        // s from the element's own ends, w_a - w_b = conj(end - start), with no cancellation.
        const double d_re = end_x[k] - start_x[k], d_im = start_y[k] - end_y[k];
        const double m_re = a_re + b_re, m_im = a_im + b_im;
        const double m2 = m_re * m_re + m_im * m_im;
        const double scale = 1.0 / m2;
        s_re[k] = (d_re * m_re + d_im * m_im) * scale;
        s_im[k] = (d_im * m_re - d_re * m_im) * scale;
        near += (d_re * d_re + d_im * d_im) > kSeriesLimit * m2;
        if (Displacements) {
            q_b[k] = qb;
            w_b_re[k] = b_re;
            w_b_im[k] = b_im < 0.0 ? b_im : -0.0;
        }
    }
    return near;
}

// ln(w_a / w_b) = 2 (s + s^3 / 3 + ... + s^13 / 13) of `count` slots within kSeriesLimit.
__attribute__((always_inline)) inline void series_logs(int32_t count, const double *__restrict s_re,
                                                       const double *__restrict s_im,
                                                       double *__restrict log_re,
                                                       double *__restrict log_im) {
    for (int32_t k = 0; k < count; ++k) {
        const Complex s = {s_re[k], s_im[k]};
        const Complex t = s * s;
        Complex sum = (1.0 / 13.0) * t;
        sum = (sum + Complex{1.0 / 11.0, 0.0}) * t;
        sum = (sum + Complex{1.0 / 9.0, 0.0}) * t;
        sum = (sum + Complex{1.0 / 7.0, 0.0}) * t;
        sum = (sum + Complex{1.0 / 5.0, 0.0}) * t;
        sum = (sum + Complex{1.0 / 3.0, 0.0}) * t;
        const Complex l = 2.0 * (s + s * sum);
        log_re[k] = l.re;
        log_im[k] = l.im;
    }
}

// The complement of `count` slots from first_slot at the point (x, y) under the surface at
// `elevation`: its stresses in the frame (rc, rs), its displacements, or both. The origin is taken
// on the surface above the point, so that survey coordinates lose no digits; the mirrored ends'
// offsets w = z - conj(end) then lie below the surface, their logarithms clear of any branch cut,
// and the arguments of w_a and w_b differ by less than pi, so that one angle gives ln(w_a / w_b).
template <bool Stresses, bool Displacements>
ROKA_VECTOR_CLONES void run_fields(const ImageTable &images, const GroundConstants &g,
                                   int32_t first_slot, int32_t count, double x, double y,
                                   double elevation, double rc, double rs,
                                   RunFields *__restrict out) {
    const double *__restrict start_x = images.start_x.data() + first_slot;
    const double *__restrict start_y = images.start_y.data() + first_slot;
    const double *__restrict end_x = images.end_x.data() + first_slot;
    const double *__restrict end_y = images.end_y.data() + first_slot;
    const double *__restrict c = images.c.data() + first_slot;
    const double *__restrict s = images.s.data() + first_slot;
    const double *__restrict p = images.p.data() + first_slot;
    const double depth = y - elevation;  // z = i depth
    alignas(64) double log_re[kBlockSlots], log_im[kBlockSlots];
    alignas(64) double ordinate[kBlockSlots], abscissa[kBlockSlots];
    alignas(64) double log_b_re[kBlockSlots], log_b_im[kBlockSlots];
    alignas(64) double w_b_re[kBlockSlots], w_b_im[kBlockSlots];
    alignas(64) double inv_qa[kBlockSlots], inv_qb[kBlockSlots];
    alignas(64) double s_re[kBlockSlots], s_im[kBlockSlots];
    const int32_t near = mirror_terms<Displacements>(
        count, x, depth, elevation, start_x, start_y, end_x, end_y, log_re, ordinate, abscissa,
        s_re, s_im, inv_qa, inv_qb, log_b_re, w_b_re, w_b_im);
    if (near == 0) {
        series_logs(count, s_re, s_im, log_re, log_im);
    } else {
        slot_logs(count, log_re);
        for (int32_t k = 0; k < count; ++k) log_re[k] *= 0.5;  // ln |w_a / w_b|
        slot_angles(count, ordinate, abscissa, log_im);
    }
    if (Displacements) {
        slot_logs(count, log_b_re);
        slot_angles(count, w_b_im, w_b_re, log_b_im);
    }
    const Complex frame = {rc, -rs};  // conj(cos 2a + i sin 2a)
    for (int32_t k = 0; k < count; ++k) {
        const Complex a = {start_x[k] - x, start_y[k] - elevation};
        const Complex b = {end_x[k] - x, end_y[k] - elevation};
        const Complex e = p[k] * Complex{c[k], -s[k]};  // along the slot, start to end
        const Complex l = {log_re[k], log_im[k]};
        const Complex log_b = {Displacements ? 0.5 * log_b_re[k] : 0.0,
                               Displacements ? log_b_im[k] : 0.0};
        slot_fields<Stresses, Displacements>(g, a, b, e, p[k], depth, l, log_b, inv_qa[k],
                                             inv_qb[k], frame, k, out);
    }
}
}  // namespace

template <typename Real, typename Terms>
void add_ground_influence(const ImageTable &images, const ElasticConstants &constants,
                          const Terms &terms, double rc, double rs,
                          const InfluenceRows<Real> &rows) {
    RunFields fields;
    run_fields<true, false>(images, ground_constants(constants), terms.first_slot, terms.slot_count,
                            terms.x, terms.y, images.ground.elevation, rc, rs, &fields);
    // The rows times the loads, with the sign changed, are the induced parts.
    const int32_t image_count = images.image_count;
    const int32_t elements = terms.slot_count / image_count;
    for (int32_t e = 0; e < elements; ++e) {
        for (int32_t k = e * image_count; k < (e + 1) * image_count; ++k) {
            rows.xx_s[e] = static_cast<Real>(rows.xx_s[e] - fields.a[0][k]);
            rows.xx_n[e] = static_cast<Real>(rows.xx_n[e] - fields.a[1][k]);
            rows.yy_s[e] = static_cast<Real>(rows.yy_s[e] - fields.b[0][k]);
            rows.yy_n[e] = static_cast<Real>(rows.yy_n[e] - fields.b[1][k]);
            rows.xy_s[e] = static_cast<Real>(rows.xy_s[e] - fields.t[0][k]);
            rows.xy_n[e] = static_cast<Real>(rows.xy_n[e] - fields.t[1][k]);
        }
    }
}

template <typename Real, typename Terms>
void add_ground_displacements(const ImageTable &images, const ElasticConstants &constants,
                              int32_t count, const Terms *terms, const Real *load_shear,
                              const Real *load_normal, Real *disp_x, Real *disp_y) {
    const GroundConstants g = ground_constants(constants);
    const int32_t image_count = images.image_count;
    RunFields fields;
    for (int32_t p = 0; p < count; ++p) {
        const Terms &at = terms[p];
        run_fields<false, true>(images, g, at.first_slot, at.slot_count, at.x, at.y,
                                images.ground.elevation, 1.0, 0.0, &fields);
        for (int32_t k = 0; k < at.slot_count; ++k) {
            const int32_t j = (at.first_slot + k) / image_count;
            const double ls = load_shear[j], ln = load_normal[j];
            disp_x[p] =
                static_cast<Real>(disp_x[p] + (fields.ux[0][k] * ls + fields.ux[1][k] * ln));
            disp_y[p] =
                static_cast<Real>(disp_y[p] + (fields.uy[0][k] * ls + fields.uy[1][k] * ln));
        }
    }
}

void add_ground_block(const ImageTable &slots, double elevation, const ElasticConstants &constants,
                      ElementBlock block, int32_t count, const PointRequest<double> *points,
                      const double *slot_shear, const double *slot_normal, bool displacements,
                      PointSums<double> *sums) {
    const GroundConstants g = ground_constants(constants);
    const int32_t slot_count = block.last - block.first;
    RunFields fields;
    for (int32_t p = 0; p < count; ++p) {
        const PointRequest<double> &point = points[p];
        PointSums<double> &sum = sums[p];
        if (sum.finite == 0) continue;
        if (point.y > elevation) {
            sum.finite = 0;
            continue;
        }
        if (displacements) {
            run_fields<true, true>(slots, g, block.first, slot_count, point.x, point.y, elevation,
                                   point.rc, point.rs, &fields);
        } else {
            run_fields<true, false>(slots, g, block.first, slot_count, point.x, point.y, elevation,
                                    point.rc, point.rs, &fields);
        }
        for (int32_t k = 0; k < slot_count; ++k) {
            const double ls = slot_shear[block.first + k], ln = slot_normal[block.first + k];
            sum.a += fields.a[0][k] * ls + fields.a[1][k] * ln;
            sum.b += fields.b[0][k] * ls + fields.b[1][k] * ln;
            sum.t += fields.t[0][k] * ls + fields.t[1][k] * ln;
            if (!displacements) continue;
            sum.disp_x += fields.ux[0][k] * ls + fields.ux[1][k] * ln;
            sum.disp_y += fields.uy[0][k] * ls + fields.uy[1][k] * ln;
        }
    }
}

void add_field_in_frame(const ExpansionRules::Field &field, double rc, double rs,
                        PointSums<double> *sum) {
    const double mean = 0.5 * (field.sxx2 + field.syy2);
    const double half_difference = 0.5 * (field.sxx2 - field.syy2);
    sum->a += mean + half_difference * rc - field.sxy2 * rs;
    sum->b += mean - half_difference * rc + field.sxy2 * rs;
    sum->t += half_difference * rs + field.sxy2 * rc;
    sum->disp_x += field.ux;
    sum->disp_y += field.uy;
}

#define ROKA_GROUND_KERNELS_FOR(Real, Terms)                                                      \
    template void add_ground_influence<Real, Terms>(const ImageTable &, const ElasticConstants &, \
                                                    const Terms &, double, double,                \
                                                    const InfluenceRows<Real> &);                 \
    template void add_ground_displacements<Real, Terms>(                                          \
        const ImageTable &, const ElasticConstants &, int32_t, const Terms *, const Real *,       \
        const Real *, Real *, Real *);
ROKA_GROUND_KERNELS_FOR(float, PointTerms)
ROKA_GROUND_KERNELS_FOR(double, PointTerms)
ROKA_GROUND_KERNELS_FOR(float, WholeModelTerms)
