// half_plane_study.cpp: the half-plane kernels of a model with a ground surface, as Markdown
// tables for the verification page
//
//   half_plane_study [--check]
//
// The surface's tractions on three models, Kirsch's circle as the surface recedes, and two
// openings near the surface against the surface as a long free boundary of elements in the full
// plane, at three refinements and two lengths. With --check the exit status is 1 when a figure
// leaves its tolerance (the tolerance column), else 0.
#include <cstdio>
#include <cstring>
#include <vector>

#include "tests/support/half_plane_cases.h"

namespace {
constexpr double kTractionTolerance = 1.0e-8;   // of the field scale
constexpr double kRecessionTolerance = 0.1;     // per cent, at 100 radii of cover
constexpr double kFreeBoundaryTolerance = 0.2;  // per cent, at the finest free boundary

bool surface_table() {
    bool ok = true;
    std::printf(
        "| model | largest abs(σyy), abs(τxy) on the surface, of the field scale | "
        "largest abs(σxx) there, of it | tolerance |\n|---|---:|---:|---:|\n");
    for (const SurfaceCase &c : surface_cases()) {
        const BoundaryModel model = c.build();
        Status status;
        const std::vector<double> loads = solved_loads(model, SolverMethod::kDense, &status);
        if (!status.ok()) {
            std::fprintf(stderr, "%s: %s\n", c.name, status.message().c_str());
            return false;
        }
        const SurfaceTractions surface = surface_tractions(model, loads);
        const double traction = surface.traction / c.field_scale;
        ok = ok && traction <= kTractionTolerance;
        std::printf("| %s (%d elements) | %.1e | %.3f | %.0e |\n", c.name, model.element_count(),
                    traction, surface.sxx / c.field_scale, kTractionTolerance);
    }
    return ok;
}

bool recession_table() {
    std::printf(
        "\n| cover (radii) | largest stress difference from the infinite plane %% |"
        " tolerance %% |\n|---:|---:|---:|\n");
    double difference = 0.0;
    for (double cover : {3.0, 10.0, 30.0, 100.0}) {
        difference = 100.0 * recession_difference(cover, 96);
        std::printf("| %g | %.4f | %s |\n", cover, difference, cover == 100.0 ? "0.1" : "");
    }
    return difference <= kRecessionTolerance;
}

bool free_boundary_table() {
    bool ok = true;
    std::printf(
        "\n| problem | free boundary: half length, elements per side | stresses %% |"
        " trough %% | trough depth | tolerance %% |\n|---|---:|---:|---:|---:|---:|\n");
    struct Refinement {
        double half_length;
        int32_t per_side;
    };
    const Refinement refinements[] = {{2000.0, 200}, {2000.0, 400}, {2000.0, 800}, {8000.0, 800}};
    for (const FreeBoundaryCase &c : free_boundary_cases()) {
        const char *name = c.name;
        for (const Refinement &r : refinements) {
            const FreeBoundaryComparison d =
                compare_with_free_boundary(c, r.half_length, r.per_side);
            const bool checked = r.per_side == 800 && r.half_length == 2000.0;
            if (checked) {
                ok = ok && 100.0 * d.stress <= kFreeBoundaryTolerance &&
                     100.0 * d.trough <= kFreeBoundaryTolerance;
            }
            std::printf("| %s | %g, %d | %.4f | %.4f | %.3e | %s |\n", name, r.half_length,
                        r.per_side, 100.0 * d.stress, 100.0 * d.trough, d.trough_depth,
                        checked ? "0.2" : "");
            name = "";
        }
    }
    return ok;
}
}  // namespace

int main(int argc, char **argv) {
    const bool check = argc > 1 && std::strcmp(argv[1], "--check") == 0;
    bool ok = surface_table();
    ok = recession_table() && ok;
    ok = free_boundary_table() && ok;
    if (!ok) std::fprintf(stderr, "a half-plane figure is outside its tolerance\n");
    return check && !ok ? 1 : 0;
}
