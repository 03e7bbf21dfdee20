// verification_problems.cpp: the textbook problems of examples/verification, each quantity with
// its reference value, its source and the tolerance that roka must meet
//
// The field, material and geometry constants here are those of the model files. References
// with a closed form are derived here and must round to the value the literature prints.
#include "tests/verification/verification_problems.h"

#include <cmath>
#include <string>

#include "tests/support/closed_forms.h"

namespace {
// Builds the list of checks for the verification program, each tying a model file, a point and a
// result pass to a reference in shown units. One function per problem assembles its checks from
// `check`, which fills in defaults, and from `quoted` and `tolerance`, which return altered
// copies. The circle and ellipse references are computed through the closed-form functions and
// carry the expected value as a cross-check, while those of the stadium, the square and the twin
// holes are entered as plain numbers. `verification_problems` gathers the problems in display
// order.
constexpr double kPi = 3.14159265358979323846;
// Lengths in metres are divided by this: 0.001127 m is shown as 1.127.
constexpr double kMm = 0.001;  // displacements are shown in mm of the models' metres
// The Kirsch and Lame models: G = 2.8 GPa and K = 3.9 GPa, given to roka as E and nu.
constexpr double kYoungs = 6777.931;
constexpr double kPoisson = 0.2103448;
// G = E / (2 (1 + nu)) = 6777.931 / 2.4206896, about 2800 MPa. With stresses in MPa and a radius
// in metres, the displacements derived from it are in metres.
constexpr double kShear = kYoungs / (2.0 * (1.0 + kPoisson));
// Field stress p of the problems stated as concentrations.
constexpr double kP = 10.0;
// Displacements converge more slowly than stresses; the accuracy table gives about 3 % for
// 40 to 48 elements round a circle.
constexpr double kDisplacementTolerance = 3.0;
const char kDisplacementReason[] = "displacements: the accuracy table's figure for 40–48 elements";

// Starts a check with the default tolerance of 1 % of the reference and no quoted value.
// `reference` must already be divided by `unit`, which is why callers write `/ kMm` or `/ kP`
// themselves.
Check check(const char *model, const std::string &quantity, Quantity kind, int pass, double x,
            double y, double unit, double reference) {
    Check c{};
    c.model = model;
    c.quantity = quantity;
    c.kind = kind;
    c.pass = pass;
    c.x = x;
    c.y = y;
    c.unit = unit;
    c.reference = reference;
    // The negative count marks the absence of a quoted value. A zero in `quoted` could not do so,
    // since the ellipse's crown really quotes 0.000.
    c.quoted_decimals = -1;
    c.basis = ErrorBasis::kReference;
    c.tolerance = 1.0;
    return c;
}

// Takes and returns the check by value, like `tolerance`, so the two can be nested in either
// order. A quoted 75.000 with 3 decimals asks the derived reference to round to 75.000 at three
// places.
Check quoted(Check c, double value, int decimals) {
    c.quoted = value;
    c.quoted_decimals = decimals;
    return c;
}

// Replaces the default of 1 %. The reason goes with it because a limit above 1 % has to be
// explained; without this call `tolerance_reason` stays null.
Check tolerance(Check c, double per_cent, const char *reason) {
    c.tolerance = per_cent;
    c.tolerance_reason = reason;
    return c;
}

// Inward radial displacement at polar angle t on the circle of radius 1 about the origin.
double kirsch_inward(double sxx, double syy, double p, double t) {
    // On a circle of radius 1 the point (cos t, sin t) is also the outward unit normal, so the dot
    // product below is the outward movement. The minus sign turns it into movement towards the
    // opening, the sign convention of `kWallDisplacement`.
    const double x = std::cos(t), y = std::sin(t);
    double ux, uy;
    kirsch_displacement(sxx, syy, p, 1.0, kShear, kPoisson, x, y, &ux, &uy);
    return -(ux * x + uy * y);
}

// Radial and hoop stress at (x, y) around the circle of radius 1 about the origin.
void kirsch_polar(double sxx, double syy, double x, double y, double *radial, double *hoop) {
    double xx, yy, xy;
    kirsch_stress(sxx, syy, 0.0, 1.0, x, y, &xx, &yy, &xy);
    // c and s are the direction cosines of the ray through the point, so it must not be the
    // origin. At (2, 0) c = 1 and s = 0, making the radial stress xx and the hoop stress yy; at
    // (0, 2) the two change places.
    const double r = std::hypot(x, y), c = x / r, s = y / r;
    *radial = xx * c * c + 2.0 * xy * s * c + yy * s * s;
    *hoop = xx * s * s - 2.0 * xy * s * c + yy * c * c;
}

// Wall values are read from pass 0 and the points at r = 2 from pass 1. At the wall the sidewall
// stress is 3σv − σh = 90 − 15 = 75 and the crown stress 3σh − σv = 45 − 30 = 15.
Problem kirsch() {
    const char *m = "kirsch-circle.dat";
    const double sh = 15.0, sv = 30.0;
    double side_r, side_t, crown_r, crown_t;
    kirsch_polar(sh, sv, 2.0, 0.0, &side_r, &side_t);
    kirsch_polar(sh, sv, 0.0, 2.0, &crown_r, &crown_t);
    const auto wall = Quantity::kWallStress;
    const auto moved = Quantity::kWallDisplacement;
    return {"Circle a = 1 m, σv = 30, σh = 15 MPa, G = 2.8, K = 3.9 GPa (MPa, mm)",
            "Kirsch (closed form)",
            "The wall stresses are within 0.1 %, and that is the closed form's own change over "
            "the 0.9° between the named point and the nearest element midpoint: at the midpoint "
            "itself roka agrees to 0.001 % (a constant element meets its boundary condition "
            "exactly at its midpoint, and the quarter model puts 200 elements round the "
            "circle). The displacements come out 0.6–1 % high: they converge more slowly than "
            "the stresses, roughly with the element length (2–3 % with 40–48 elements round a "
            "circle, see the accuracy table). At r = 2a the stresses are within 0.5 %.",
            {quoted(check(m, "σθ at the sidewall", wall, 0, 1, 0, 1,
                          kirsch_boundary_stress(sh, sv, 0, 0)),
                    75.000, 3),
             quoted(check(m, "σθ at the crown", wall, 0, 0, 1, 1,
                          kirsch_boundary_stress(sh, sv, 0, kPi / 2)),
                    15.000, 3),
             quoted(tolerance(check(m, "u_r at the sidewall", moved, 0, 1, 0, kMm,
                                    kirsch_inward(sh, sv, 0, 0) / kMm),
                              kDisplacementTolerance, kDisplacementReason),
                    1.127, 3),
             quoted(tolerance(check(m, "u_r at the crown", moved, 0, 0, 1, kMm,
                                    kirsch_inward(sh, sv, 0, kPi / 2) / kMm),
                              kDisplacementTolerance, kDisplacementReason),
                    6.909, 3),
             quoted(check(m, "σr at r = 2a, sidewall", Quantity::kRadialStress, 1, 2, 0, 1, side_r),
                    15.469, 3),
             quoted(check(m, "σθ at r = 2a, sidewall", Quantity::kHoopStress, 1, 2, 0, 1, side_t),
                    37.031, 3),
             quoted(check(m, "σr at r = 2a, crown", Quantity::kRadialStress, 1, 0, 2, 1, crown_r),
                    18.281, 3),
             quoted(check(m, "σθ at r = 2a, crown", Quantity::kHoopStress, 1, 0, 2, 1, crown_t),
                    19.219, 3)}};
}

// The references come from the general solution with an internal pressure, and must agree
// with Lamé's formulas to six places.
Problem lame() {
    // Two models share one wall point: the first has the field and no internal pressure, the
    // second the pressure and no field. Their displacement references therefore have equal size
    // and opposite signs, the pressurised wall moving outwards.
    const char *field = "lame-hydrostatic.dat";
    const char *pressure = "lame-pressurised.dat";
    const auto wall = Quantity::kWallStress;
    const auto moved = Quantity::kWallDisplacement;
    // 10 / 5600 m, which is 1.785714 mm. It serves as the quoted value, while the reference itself
    // comes through `kirsch_inward`, so the two routes check each other.
    const double lame_u = kP / (2.0 * kShear) / kMm;  // pa/2G, in mm
    return {
        "Circle a = 1 m, hydrostatic p = 10 MPa; the same hole with internal pressure "
        "pᵢ = 10 MPa and no field (MPa, mm)",
        "Lamé (closed form: 2p, pa/2G; −pᵢ, −pᵢa/2G)",
        "The hoop stresses are exact to rounding; the displacements are about 0.7 % too "
        "large, as in the Kirsch problem.",
        {quoted(
             check(field, "σθ at the wall", wall, 0, 1, 0, 1, kirsch_boundary_stress(kP, kP, 0, 0)),
             2.0 * kP, 6),
         quoted(tolerance(check(field, "u_r at the wall", moved, 0, 1, 0, kMm,
                                kirsch_inward(kP, kP, 0, 0) / kMm),
                          kDisplacementTolerance, kDisplacementReason),
                lame_u, 6),
         quoted(check(pressure, "σθ at the wall", wall, 0, 1, 0, 1,
                      kirsch_boundary_stress(0, 0, kP, 0)),
                -kP, 6),
         quoted(tolerance(check(pressure, "u_r at the wall", moved, 0, 1, 0, kMm,
                                kirsch_inward(0, 0, kP, 0) / kMm),
                          kDisplacementTolerance, kDisplacementReason),
                -lame_u, 6)}};
}

Problem ellipse() {
    const char *m = "ellipse.dat";
    // Half-axes in the units of the model. The sidewall concentration is 1 + 2a/b − K = 1 + 4 −
    // 0.5 = 4.5, and the crown's is K (1 + 2b/a) − 1 = 0.5 · 2 − 1 = 0.
    const double a = 2.0, b = 1.0, sh = 0.5 * kP, sv = kP;
    Check crown = quoted(check(m, "σθ/p at the crown", Quantity::kWallStress, 0, 0, b, kP,
                               inglis_boundary_stress(sh, sv, a, b, kPi / 2) / kP),
                         0.000, 3);
    // A percentage of a zero reference is undefined, so this row measures its error against the
    // field stress. The 1 % tolerance then allows the crown 0.01 p either way.
    crown.basis = ErrorBasis::kFieldStress;
    return {"Ellipse W/H = 2, axes along the field, σv = p, K = 0.5",
            "Inglis (closed form; Brady & Brown eqs 7.6–7.7)",
            "The arc is divided in equal steps of the eccentric angle, so the elements are "
            "shortest at the sidewall, where the stress is highest. The 0.1 % there is the "
            "closed form's fall over the 0.9° of eccentric angle to the nearest midpoint; at the "
            "midpoint itself roka is within 0.01 %. The crown's zero is met within 0.05 % of p.",
            {quoted(check(m, "σθ/p at the sidewall", Quantity::kWallStress, 0, a, 0, kP,
                          inglis_boundary_stress(sh, sv, a, b, 0.0) / kP),
                    4.500, 3),
             crown}};
}

Problem stadium() {
    // The half-height is 1 and the half-width 3, so the sidewall is at (3, 0) and the middle of
    // the roof at (0, 1). Converged values have no closed form to cross-check, hence no `quoted`
    // here. At the default 1 % the crown could be only about 0.002 p off.
    const char *m = "stadium.dat";
    return {
        "Stadium W/H = 3, end radius H/2, σv = p, K = 0.5",
        "converged value (Brady & Brown p. 210: estimate 3.96 / −0.17, boundary elements "
        "3.60 / −0.15)",
        "The sidewall is met within 0.05 %. The small tension in the middle of the flat roof "
        "converges only with the element length: 25 elements on the half roof give −0.206; "
        "a build with a raised element capacity gives −0.210, −0.212, −0.2135 and −0.2141 "
        "with 100 to 800 elements per quarter, which extrapolates to the reference. That row "
        "has its own tolerance.",
        {check(m, "σθ/p at the sidewall", Quantity::kWallStress, 0, 3, 0, kP, 4.057),
         tolerance(check(m, "σθ/p at the crown centre", Quantity::kWallStress, 0, 0, 1, kP, -0.215),
                   5.0,
                   "a small tension that converges only with the element length: 4.3 % "
                   "(0.009 p) off with 25 elements on the half roof")}};
}

// The 45° point of the corner round of radius r of the square of half-side 1.
double corner(double r) {
    // The round is centred at (1 − r, 1 − r), and its 45° point lies r·√0.5 further along both
    // axes, so one number serves as x and y. For r = 0.4 it is 0.8828, for r = 0.2 it is 0.9414.
    return 1.0 - r + r * std::sqrt(0.5);
}

// Both models have half-side 1, so the corner point follows from the radius alone and must change
// with the model's. The mid-side value of 0.990 is 2.6 % above 0.965, inside the 3 % set for that
// row but outside the default.
Problem square() {
    const char *wide = "square-r04.dat";
    const char *tight = "square-r02.dat";
    const auto wall = Quantity::kWallStress;
    return {
        "Square of half-side h, hydrostatic p: corner radius 0.4h, and 0.2h",
        "converged value (Brady & Brown, radius 0.4h: estimate 3.53, boundary elements 3.14)",
        "Each corner round is an odd number of elements, so one midpoint lies on the 45° "
        "line. The corners come out 0.5 % (0.4h) and 0.8 % (0.2h) low. The mid-side stress "
        "converges only with the element length: 0.990 with 50 elements per quarter, and in "
        "a build with a raised element capacity 0.977, 0.971 and 0.968 with 100, 200 and "
        "400, which extrapolates to the reference; that row has its own tolerance.",
        {check(wide, "σθ/p at the corner (45°)", wall, 0, corner(0.4), corner(0.4), kP, 3.420),
         tolerance(check(wide, "σθ/p at mid-side", wall, 0, 0, 1, kP, 0.965), 3.0,
                   "converges only with the element length: 2.5 % high with 50 elements in "
                   "the quarter"),
         check(tight, "σθ/p at the corner (45°)", wall, 0, corner(0.2), corner(0.2), kP, 4.838)}};
}

// Two equal holes of radius 1 with centres (±half_spacing, 0); the uniaxial problem has no
// outer reference.
struct TwinHoles {
    const char *model;
    const char *spacing;  // d/2R as shown
    // With R = 1 this equals d/2R, so it must agree with the text in `spacing`. It has to stay
    // above 1, or no pillar is left between the holes.
    double half_spacing;
    double pillar;
    double outer;
};

constexpr TwinHoles kHydrostaticTwins[] = {
    {"twin-hydrostatic-1.25.dat", "1.25", 1.25, 3.6561, 2.3594},
    {"twin-hydrostatic-1.5.dat", "1.5", 1.5, 2.8875, 2.2548},
    {"twin-hydrostatic-2.dat", "2", 2.0, 2.4108, 2.1577},
    {"twin-hydrostatic-3.dat", "3", 3.0, 2.1546, 2.0804},
    {"twin-hydrostatic-4.dat", "4", 4.0, 2.0801, 2.0489},
};

// The zeros fill `outer`, which `uniaxial_twins` does not read; they are not references.
constexpr TwinHoles kUniaxialTwins[] = {
    {"twin-uniaxial-1.25.dat", "1.25", 1.25, 4.0340, 0.0},
    {"twin-uniaxial-1.5.dat", "1.5", 1.5, 3.2641, 0.0},
    {"twin-uniaxial-2.dat", "2", 2.0, 3.0202, 0.0},
    {"twin-uniaxial-3.dat", "3", 3.0, 2.9922, 0.0},
};

// The points lie on the line of centres, so y is 0 and only x varies. The spacing is added to the
// quantity because the rows of one problem would otherwise read alike.
Check twin_check(const TwinHoles &holes, const char *where, double x, double reference) {
    const std::string quantity = std::string("σθ/p at the ") + where + ", d/2R = " + holes.spacing;
    return check(holes.model, quantity, Quantity::kWallStress, 0, x, 0, kP, reference);
}

Problem hydrostatic_twins() {
    Problem problem{"Two equal circular holes, radius R, centres d apart, hydrostatic p",
                    "Ling 1948",
                    "Each hole is half a circle of 50 equal elements, mirrored across both axes. "
                    "The pillar-side points are met within 0.05 % even with a pillar only eight "
                    "elements wide (d/2R = 1.25), the outer points within 0.4 %. The digitised "
                    "set 2.867 / 2.372 / 2.112 often copied for d/2R = 1.5 / 2 / 3 lies 0.7–2 % "
                    "below both Ling's values and roka's.",
                    {}};
    // Only the hole on the positive side is checked, the other being its mirror image. Its wall
    // crosses the axis at half_spacing ∓ 1: for 1.25 the pillar side is at x = 0.25 and the outer
    // point at 2.25, with a pillar 0.5 wide.
    for (const TwinHoles &holes : kHydrostaticTwins) {
        problem.checks.push_back(
            twin_check(holes, "pillar side", holes.half_spacing - 1.0, holes.pillar));
        problem.checks.push_back(
            twin_check(holes, "outer point", holes.half_spacing + 1.0, holes.outer));
    }
    return problem;
}

Problem uniaxial_twins() {
    Problem problem{"The same holes, uniaxial p perpendicular to the line of centres",
                    "Ling 1948",
                    "As in the hydrostatic field: within 0.3 % at every spacing.",
                    {}};
    for (const TwinHoles &holes : kUniaxialTwins) {
        problem.checks.push_back(
            twin_check(holes, "pillar side", holes.half_spacing - 1.0, holes.pillar));
    }
    return problem;
}
}  // namespace

// The caller keeps its outcomes in the same order as these problems and their checks. It also
// compares the set of model names used here with the `.dat` files in the model folder and stops on
// a difference, so a model and its checks have to be added or removed together.
std::vector<Problem> verification_problems() {
    return {kirsch(),        lame(), ellipse(), stadium(), square(), hydrostatic_twins(),
            uniaxial_twins()};
}
