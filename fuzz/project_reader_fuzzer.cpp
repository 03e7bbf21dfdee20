// project_reader_fuzzer.cpp: any bytes as a project file for the reader; it gives a project that
// keeps the reader's rules, or one error line that names the file and a line
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "fuzz/in_process.h"
#include "project/project_file.h"

namespace {
// The path the messages must start with; a relative DXF path is looked up beside it, in the
// fuzzer's working folder, which only reads whether the file is there.
constexpr const char *kPath = "project.toml";

void check(bool holds, const char *what) {
    if (!holds) fuzz_failure(what);
}

bool finite(std::initializer_list<double> values) {
    for (const double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

void check_strength(const ProjectStrength &strength) {
    const RockStrength &rock = strength.rock;
    check(finite({rock.ucs, rock.mb, rock.s, rock.a, rock.cohesion, rock.friction_angle_deg,
                  rock.tensile_strength}),
          "a strength constant is not finite");
    if (rock.criterion == StrengthCriterion::kHoekBrown) {
        check(rock.ucs > 0 && rock.mb > 0 && rock.s >= 0 && rock.a > 0 && rock.a < 1,
              "Hoek-Brown constants out of range");
        check(!rock.original || rock.a == 0.5, "the original form with a != 0.5");
    } else if (rock.criterion == StrengthCriterion::kMohrCoulomb) {
        check(rock.cohesion >= 0 && rock.friction_angle_deg >= 0 && rock.friction_angle_deg < 90 &&
                  rock.tensile_strength >= 0,
              "Mohr-Coulomb constants out of range");
    }
}

void check_opening(const ProjectOpening &opening) {
    using Source = ProjectOpening::Source;
    check(!opening.name.empty(), "an opening without a name");
    check(finite({opening.centre_x, opening.centre_y, opening.radius, opening.semi_axis_a,
                  opening.semi_axis_b, opening.angle_deg, opening.pressure}),
          "an opening's number is not finite");
    if (opening.source == Source::kDxf) check(!opening.dxf_path.empty(), "a DXF without a path");
    if (opening.source == Source::kCircle) check(opening.radius > 0, "a circle of radius <= 0");
    if (opening.source == Source::kEllipse) {
        check(opening.semi_axis_a > 0 && opening.semi_axis_b > 0, "an ellipse's semi-axis <= 0");
    }
    if (opening.source == Source::kPoints) {
        check(opening.points.size() >= 2, "an outline of fewer than two points");
        check(opening.bulges.empty() || opening.bulges.size() == opening.points.size(),
              "bulges and points of different counts");
        for (const auto &point : opening.points) check(finite({point[0], point[1]}), "a point");
    }
    for (const PieceStress &piece : opening.piece_stresses) {
        check(piece.first >= 0 && piece.first <= piece.last, "pieces out of order");
        check(opening.source != Source::kPoints ||
                  static_cast<size_t>(piece.last) < opening.points.size(),
              "a piece beyond the points");
    }
}

void check_project(const Project &project) {
    check(project.young_modulus > 0 && std::isfinite(project.young_modulus), "E out of range");
    check(project.poisson_ratio > -1 && project.poisson_ratio <= 0.5, "nu out of range");
    check(project.mesh.element_length > 0 && std::isfinite(project.mesh.element_length),
          "element length out of range");
    check_strength(project.strength);
    check(!project.openings.empty(), "a project without openings");
    std::set<std::string> names;
    for (const ProjectOpening &opening : project.openings) {
        check_opening(opening);
        check(names.insert(opening.name).second, "two openings of one name");
    }
    names.clear();
    for (const ProjectQueryLine &line : project.query_lines) {
        check(line.points >= 2 && line.from != line.to, "a query line without length or points");
        check(line.name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                          "0123456789-_.") == std::string::npos,
              "a query line name unfit for a file name");
        check(names.insert(line.name).second, "two query lines of one name");
    }
}

// "project.toml:LINE: ..." in one line.
void check_message(const std::string &message) {
    const std::string prefix = std::string(kPath) + ":";
    check(message.compare(0, prefix.size(), prefix) == 0, "a message without the file's path");
    size_t end = prefix.size();
    while (end < message.size() && message[end] >= '0' && message[end] <= '9') ++end;
    check(end > prefix.size() && message.compare(end, 2, ": ") == 0, "a message without a line");
    check(message.size() > end + 2, "a message that says nothing");
    for (const char c : message)
        check(static_cast<unsigned char>(c) >= 0x20, "a message of two lines");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    Project project;
    const Status status = read_project_text(text, kPath, &project);
    if (status.ok()) {
        check_project(project);
    } else {
        check_message(status.message());
    }
    return 0;
}
