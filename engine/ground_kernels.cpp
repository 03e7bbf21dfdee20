// ground_kernels.cpp: the complement of the half-plane kernel, in closed form over an element
#include "engine/ground_kernels.h"

#include <cmath>

#include "engine/slot_math.h"

namespace {
// A value linear in a force F over the reals: f F + fc conj(F).
struct ForcePair {
    Complex f, fc;
    Complex of(Complex force) const { return f * force + fc * conj(force); }
};

// The complement's parts of a slot at a point, each linear in the slot's force: phi1', half of
// conj(z) phi1'' + psi1', and 2G u.
struct Complement {
    ForcePair phi1_1, half_difference, two_g_u;
};

// The constants the complement needs.
struct GroundConstants {
    double kappa;
    // -1 / (2 pi (1 + kappa)): phi of a unit point force is potential log(z - z0).
    double potential;
    // 1 / 2G.
    double inverse_two_g;
};

GroundConstants ground_constants(const ElasticConstants &constants) {
    const double kappa = constants.three_minus_four_nu;
    // disp_kernel = 1 / (8 pi G (1 - nu)) and 1 + kappa = 4 (1 - nu).
    return {kappa, -1.0 / (2.0 * constants.pi * (1.0 + kappa)),
            constants.disp_kernel * constants.pi * (1.0 + kappa)};
}

// The mirrored ends' offsets from z: w = z - conj(end), below the surface for z and the end in
// the rock, so that their logarithms never meet a branch cut.
struct MirrorOffsets {
    Complex w_a, w_b;
};
MirrorOffsets mirror_offsets(Complex a, Complex b, Complex z) {
    return {z - conj(a), z - conj(b)};
}

// The arguments of ln(w_a / w_b), whose real part is ln of the ratio and imaginary part the
// angle atan2(ordinate, abscissa): both mirrored ends lie below the surface, so the difference
// of their arguments stays within (-pi, pi).
void log_ratio_arguments(const MirrorOffsets &w, double *ratio, double *ordinate,
                         double *abscissa) {
    *ratio =
        (w.w_a.re * w.w_a.re + w.w_a.im * w.w_a.im) / (w.w_b.re * w.w_b.re + w.w_b.im * w.w_b.im);
    const Complex q = w.w_a * conj(w.w_b);
    *ordinate = q.im;
    *abscissa = q.re;
}

// ln w for w on or below the real axis, the argument in [-pi, 0].
Complex lower_log(Complex w) {
    return {0.5 * std::log(w.re * w.re + w.im * w.im), std::atan2(w.im < 0.0 ? w.im : -0.0, w.re)};
}

// -2i y v.
Complex times_minus_two_i(double y, Complex v) {
    return {2.0 * y * v.im, -2.0 * y * v.re};
}

// The complement of the slot from a to b at z, with l = ln(w_a / w_b). Over the mirrored ends
// A, B: phi0~ = P conj(F) e I0, I0 = integral of ln(z - tau) from A to B; psi0~ = e (-kappa P F
// I0 - P conj(F) K), K = integral of t(tau) / (z - tau), t = a + e^2 (tau - A) the source point.

Complement slot_complement(const GroundConstants &g, Complex a, Complex b, Complex z,
                           const MirrorOffsets &w, Complex l, bool displacements) {
    const Complex ba = b - a;
    const double length = std::hypot(ba.re, ba.im);
    const Complex e = (1.0 / length) * ba;
    const Complex e2 = e * e;
    const Complex pe = g.potential * e;
    const Complex inv_a = reciprocal(w.w_a), inv_b = reciprocal(w.w_b);
    const Complex l1 = inv_a - inv_b;                       // d/dz of l
    const Complex l2 = inv_b * inv_b - inv_a * inv_a;       // d2/dz2 of l
    const Complex c1 = pe * l, c2 = pe * l1, c3 = pe * l2;  // phi0~', '', ''' per conj(F)
    const Complex k1 = e2 * (l + w.w_a * l1) + a * l1;
    const Complex k2 = e2 * (2.0 * l1 + w.w_a * l2) + a * l2;
    Complement out;
    // phi1' = -phi0~' - z phi0~'' - psi0~', phi1'' = -2 phi0~'' - z phi0~''' - psi0~''.
    out.phi1_1 = {g.kappa * (pe * l), -c1 - z * c2 + pe * k1};
    const ForcePair phi1_2 = {g.kappa * (pe * l1), -2.0 * c2 - z * c3 + pe * k2};
    // conj(z) phi1'' + psi1' with psi1' = -phi0~' - phi1' - z phi1'': conj(z) - z = -2i y.
    const double y = z.im;
    out.half_difference = {times_minus_two_i(y, phi1_2.f) - out.phi1_1.f,
                           times_minus_two_i(y, phi1_2.fc) - c1 - out.phi1_1.fc};
    if (!displacements) return out;
    // I0 = w_a l + (B - A)(ln w_b - 1), and K = e^2 (w_a l - (B - A)) + a l.
    const Complex mirror_length = conj(ba);
    const Complex i0 = w.w_a * l + mirror_length * (lower_log(w.w_b) - Complex{1.0, 0.0});
    const Complex k = e2 * (w.w_a * l - mirror_length) + a * l;
    const Complex pe_i0 = pe * i0;
    // phi1 = -z phi0~' - psi0~; 2G u = kappa phi1 - z conj(phi1') - conj(psi1), which with
    // psi1 = -phi0~ - z phi1' is kappa phi1 - 2i y conj(phi1') + conj(phi0~).
    const ForcePair phi1 = {g.kappa * pe_i0, -z * c1 + pe * k};
    out.two_g_u = {g.kappa * phi1.f + times_minus_two_i(y, conj(out.phi1_1.fc)) + conj(pe_i0),
                   g.kappa * phi1.fc + times_minus_two_i(y, conj(out.phi1_1.f))};
    return out;
}

// The field of a complement for one force.
ExpansionRules::Field field_of(const GroundConstants &g, const Complement &part, Complex force,
                               bool displacements) {
    const double sum = 4.0 * part.phi1_1.of(force).re;  // sxx + syy
    const Complex difference = 2.0 * part.half_difference.of(force);
    ExpansionRules::Field field{sum - difference.re, sum + difference.re, difference.im, 0.0, 0.0};
    if (displacements) {
        const Complex u = part.two_g_u.of(force);
        field.ux = -g.inverse_two_g * u.re;
        field.uy = -g.inverse_two_g * u.im;
    }
    return field;
}

// The surface's origin for a point at x: the point's own abscissa on the surface.
Complex surface_origin(const ImageTable &images, double x) {
    return {x, images.ground.elevation};
}

// A slot's ends with the origin taken off.
void slot_ends(const ImageTable &images, int32_t slot, Complex origin, Complex *a, Complex *b) {
    *a = Complex{images.start_x[slot], images.start_y[slot]} - origin;
    *b = Complex{images.end_x[slot], images.end_y[slot]} - origin;
}
}  // namespace

namespace {
// ln(w_a / w_b) of a run of slots at one point, taken together on the vector unit.
struct RunLogs {
    double re[kBlockSlots], im[kBlockSlots];
};

// The logarithms of `count` slots from first_slot at z, the origin taken off their ends.
void run_logs(const ImageTable &images, int32_t first_slot, int32_t count, Complex origin,
              Complex z, RunLogs *logs) {
    double ordinate[kBlockSlots], abscissa[kBlockSlots];
    for (int32_t k = 0; k < count; ++k) {
        Complex a, b;
        slot_ends(images, first_slot + k, origin, &a, &b);
        log_ratio_arguments(mirror_offsets(a, b, z), &logs->re[k], &ordinate[k], &abscissa[k]);
    }
    slot_logs(count, logs->re);
    for (int32_t k = 0; k < count; ++k) logs->re[k] *= 0.5;  // ln |w_a / w_b|
    slot_angles(count, ordinate, abscissa, logs->im);
}

// The complement of slot first_slot + k of a run at z.
Complement run_complement(const GroundConstants &g, const ImageTable &images, int32_t first_slot,
                          int32_t k, Complex origin, Complex z, const RunLogs &logs,
                          bool displacements) {
    Complex a, b;
    slot_ends(images, first_slot + k, origin, &a, &b);
    return slot_complement(g, a, b, z, mirror_offsets(a, b, z), {logs.re[k], logs.im[k]},
                           displacements);
}
}  // namespace

template <typename Real, typename Terms>
void add_ground_influence(const ImageTable &images, const ElasticConstants &constants,
                          const Terms &terms, double rc, double rs,
                          const InfluenceRows<Real> &rows) {
    const GroundConstants g = ground_constants(constants);
    const Complex origin = surface_origin(images, terms.x);
    const Complex z = Complex{terms.x, terms.y} - origin;
    RunLogs logs;
    run_logs(images, terms.first_slot, terms.slot_count, origin, z, &logs);
    const Complex frame = {rc, -rs};  // conj(cos 2a + i sin 2a)
    const int32_t image_count = images.image_count;
    for (int32_t k = 0; k < terms.slot_count; ++k) {
        const int32_t slot = terms.first_slot + k;
        const Complement part =
            run_complement(g, images, terms.first_slot, k, origin, z, logs, false);
        const double c = images.c[slot], s = images.s[slot], p = images.p[slot];
        const Complex forces[2] = {slot_force(c, s, p, 1.0, 0.0), slot_force(c, s, p, 0.0, 1.0)};
        double in_frame[2][3];
        for (int32_t n = 0; n < 2; ++n) {
            const double sum = 4.0 * part.phi1_1.of(forces[n]).re;
            const Complex turned = 2.0 * part.half_difference.of(forces[n]) * frame;
            in_frame[n][0] = sum - turned.re;
            in_frame[n][1] = sum + turned.re;
            in_frame[n][2] = turned.im;
        }
        // The rows times the loads, with the sign changed, are the induced parts.
        const int32_t e = k / image_count;
        rows.xx_s[e] = static_cast<Real>(rows.xx_s[e] - in_frame[0][0]);
        rows.xx_n[e] = static_cast<Real>(rows.xx_n[e] - in_frame[1][0]);
        rows.yy_s[e] = static_cast<Real>(rows.yy_s[e] - in_frame[0][1]);
        rows.yy_n[e] = static_cast<Real>(rows.yy_n[e] - in_frame[1][1]);
        rows.xy_s[e] = static_cast<Real>(rows.xy_s[e] - in_frame[0][2]);
        rows.xy_n[e] = static_cast<Real>(rows.xy_n[e] - in_frame[1][2]);
    }
}

template <typename Real, typename Terms>
void add_ground_displacements(const ImageTable &images, const ElasticConstants &constants,
                              int32_t count, const Terms *terms, const Real *load_shear,
                              const Real *load_normal, Real *disp_x, Real *disp_y) {
    const GroundConstants g = ground_constants(constants);
    const int32_t image_count = images.image_count;
    RunLogs logs;
    for (int32_t p = 0; p < count; ++p) {
        const Terms &at = terms[p];
        const Complex origin = surface_origin(images, at.x);
        const Complex z = Complex{at.x, at.y} - origin;
        run_logs(images, at.first_slot, at.slot_count, origin, z, &logs);
        for (int32_t k = 0; k < at.slot_count; ++k) {
            const int32_t slot = at.first_slot + k;
            const int32_t j = slot / image_count;
            const Complex force = slot_force(images.c[slot], images.s[slot], images.p[slot],
                                             load_shear[j], load_normal[j]);
            const Complement part =
                run_complement(g, images, at.first_slot, k, origin, z, logs, true);
            const ExpansionRules::Field field = field_of(g, part, force, true);
            disp_x[p] = static_cast<Real>(disp_x[p] + field.ux);
            disp_y[p] = static_cast<Real>(disp_y[p] + field.uy);
        }
    }
}

void add_ground_block(const ImageTable &slots, double elevation, const ElasticConstants &constants,
                      ElementBlock block, int32_t count, const PointRequest<double> *points,
                      const double *slot_shear, const double *slot_normal, bool displacements,
                      PointSums<double> *sums) {
    const GroundConstants g = ground_constants(constants);
    const int32_t slot_count = block.last - block.first;
    RunLogs logs;
    for (int32_t p = 0; p < count; ++p) {
        const PointRequest<double> &point = points[p];
        if (sums[p].finite == 0) continue;
        if (point.y > elevation) {
            sums[p].finite = 0;
            continue;
        }
        const Complex origin = {point.x, elevation};
        const Complex z = Complex{point.x, point.y} - origin;
        run_logs(slots, block.first, slot_count, origin, z, &logs);
        for (int32_t k = 0; k < slot_count; ++k) {
            const int32_t slot = block.first + k;
            const Complement part =
                run_complement(g, slots, block.first, k, origin, z, logs, displacements);
            const Complex force = slot_force(slots.c[slot], slots.s[slot], slots.p[slot],
                                             slot_shear[slot], slot_normal[slot]);
            add_field_in_frame(field_of(g, part, force, displacements), point.rc, point.rs,
                               &sums[p]);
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
