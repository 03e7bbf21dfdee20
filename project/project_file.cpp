// project_file.cpp: a project file (TOML) read into a Project, every fault named by key and line
#include "project/project_file.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <string_view>

#include "common/nearest_name.h"
#include "project/dxf_import.h"

namespace {

// A larger file is refused unread: no project comes near it, and a device such as /dev/zero
// would otherwise be read for ever.
constexpr size_t kMaxFileBytes = 16u << 20;

// A table being read: the file's path for the messages, and the table's dotted name.
struct Scope {
    const std::string &file;
    const toml::table &table;
    std::string name;  // empty for the top of the file
};

std::string dotted(const Scope &scope, std::string_view key) {
    return scope.name.empty() ? std::string(key) : scope.name + "." + std::string(key);
}

// "PATH:LINE: KEY: WHAT"; a node made by the parser for a dotted key may have no line: then 1.
Status fault(const std::string &file, const toml::source_region &where, const std::string &key,
             const std::string &what) {
    const uint32_t line = where.begin.line > 0 ? where.begin.line : 1;
    return Status::error(file + ":" + std::to_string(line) + ": " + key + ": " + what);
}

// A fault of `key` of the table: at its value when it is there, else at the table.
Status fault(const Scope &scope, std::string_view key, const std::string &what) {
    const toml::node *node = scope.table.get(key);
    return fault(scope.file, node ? node->source() : scope.table.source(), dotted(scope, key),
                 what);
}

// Every key of the table must be one of `keys`; `of` names the kind of table when its keys
// depend on another key's value. An unknown key is told the nearest known one.
Status only_keys(const Scope &scope, std::initializer_list<std::string_view> keys,
                 const char *of = nullptr) {
    for (const auto &[key, node] : scope.table) {
        bool known = false;
        for (std::string_view allowed : keys) known = known || key.str() == allowed;
        if (!known) {
            const std::string nearest = nearest_name(key.str(), keys);
            return fault(scope.file, key.source(), dotted(scope, key.str()),
                         (of ? std::string("not a key of ") + of : "unknown key") +
                             (nearest.empty() ? "" : "; did you mean " + nearest + "?"));
        }
    }
    return {};
}

bool has(const Scope &scope, std::string_view key) {
    return scope.table.get(key) != nullptr;
}

enum class Need { kRequired, kOptional };

// Bounds of a number; open ends exclude their value.
struct Bounds {
    double low, high;
    bool low_open, high_open;
};
constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr Bounds kAny{-kInfinity, kInfinity, true, true};
constexpr Bounds kPositive{0.0, kInfinity, true, true};

// The physically meaningful ranges of the rock's constants, in any of the stress units a
// project may use (Pa to GPa): beyond them no rock is described, and the kernels or the criteria
// would reach infinite or undefined numbers (a modulus of 1e-307, a friction angle of 89.9999999
// degrees, a UCS of 5e-324).
constexpr double kLeastModulus = 1e-6, kGreatestStress = 1e12;
// E, the UCS: from a soft soil's in GPa to a hard rock's in Pa.
constexpr Bounds kModulus{kLeastModulus, kGreatestStress, false, false};
// Stresses and strengths that may be 0: cohesion, tensile cut-off.
constexpr Bounds kStrength{0.0, kGreatestStress, false, false};
// Field and applied stresses, either sign.
constexpr Bounds kStress{-kGreatestStress, kGreatestStress, false, false};
// Poisson's ratio: at 0.5 (1 - 2 nu = 0, incompressible) the plane strain equations of the
// fictitious loads are singular.
constexpr Bounds kPoissonRatio{-1.0, 0.5, true, true};
// Hoek-Brown: mi of the intact rock (Hoek's tables give 4 to 33), m and mb of the rock mass
// (mi reduced by at most exp(-100 / 14)), s from 0 (broken rock) to 1 (intact).
constexpr Bounds kIntactConstant{1.0, 50.0, false, false};
constexpr Bounds kMassConstant{1e-6, 50.0, false, false};
constexpr Bounds kMassStrength{0.0, 1.0, false, false};
// Mohr-Coulomb friction angle, degrees: steeper than 80 no rock's envelope is.
constexpr Bounds kFrictionAngle{0.0, 80.0, false, false};

// Coordinates of the ground, as large as a drawing's may be.
constexpr Bounds kCoordinate{-kMaxDxfCoordinate, kMaxDxfCoordinate, false, false};

bool within(double value, const Bounds &b) {
    return (b.low_open ? value > b.low : value >= b.low) &&
           (b.high_open ? value < b.high : value <= b.high);
}

std::string bound_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string bounds_text(const Bounds &b) {
    if (b.high == kInfinity) return (b.low_open ? "> " : ">= ") + bound_text(b.low);
    return std::string("in ") + (b.low_open ? "(" : "[") + bound_text(b.low) + ", " +
           bound_text(b.high) + (b.high_open ? ")" : "]");
}

// The node of `key`, null when it is absent; absent and required is a fault.
Status find(const Scope &scope, std::string_view key, Need need, const toml::node **node) {
    *node = scope.table.get(key);
    if (!*node && need == Need::kRequired) return fault(scope, key, "missing");
    return {};
}

// A number may be written as an integer or a float; it must be finite and within `bounds`.
Status number_of(const std::string &file, const toml::node &node, const std::string &key,
                 const Bounds &bounds, double *value) {
    if (node.is_integer()) {
        *value = static_cast<double>(node.as_integer()->get());
    } else if (node.is_floating_point()) {
        *value = node.as_floating_point()->get();
    } else {
        return fault(file, node.source(), key, "must be a number");
    }
    if (!std::isfinite(*value)) return fault(file, node.source(), key, "must be a finite number");
    if (!within(*value, bounds)) {
        return fault(file, node.source(), key, "must be " + bounds_text(bounds));
    }
    return {};
}

// Absent and optional: *value keeps its default.
Status read_number(const Scope &scope, std::string_view key, Need need, double *value,
                   const Bounds &bounds = kAny) {
    const toml::node *node;
    Status status = find(scope, key, need, &node);
    if (!status.ok() || !node) return status;
    return number_of(scope.file, *node, dotted(scope, key), bounds, value);
}

Status integer_of(const std::string &file, const toml::node &node, const std::string &key,
                  int64_t low, int64_t high, int32_t *value) {
    if (!node.is_integer()) return fault(file, node.source(), key, "must be an integer");
    const int64_t number = node.as_integer()->get();
    if (number < low || number > high) {
        return fault(file, node.source(), key,
                     "must be from " + std::to_string(low) + " to " + std::to_string(high));
    }
    *value = static_cast<int32_t>(number);
    return {};
}

Status read_integer(const Scope &scope, std::string_view key, Need need, int64_t low, int64_t high,
                    int32_t *value) {
    const toml::node *node;
    Status status = find(scope, key, need, &node);
    if (!status.ok() || !node) return status;
    return integer_of(scope.file, *node, dotted(scope, key), low, high, value);
}

enum class Empty { kAllowed, kRefused };

Status read_string(const Scope &scope, std::string_view key, Need need, Empty empty,
                   std::string *value) {
    const toml::node *node;
    Status status = find(scope, key, need, &node);
    if (!status.ok() || !node) return status;
    if (!node->is_string()) return fault(scope, key, "must be a string");
    *value = node->as_string()->get();
    if (empty == Empty::kRefused && value->empty()) return fault(scope, key, "must not be empty");
    return {};
}

Status read_bool(const Scope &scope, std::string_view key, bool *value) {
    const toml::node *node = scope.table.get(key);
    if (!node) return {};
    if (!node->is_boolean()) return fault(scope, key, "must be true or false");
    *value = node->as_boolean()->get();
    return {};
}

// Two numbers [x, y] within `bounds`.
Status pair_of(const std::string &file, const toml::node &node, const std::string &key,
               const Bounds &bounds, std::array<double, 2> *value) {
    const toml::array *array = node.as_array();
    if (!array || array->size() != 2) {
        return fault(file, node.source(), key, "must be an array of two numbers [x, y]");
    }
    for (size_t i = 0; i < 2; ++i) {
        Status status =
            number_of(file, (*array)[i], key + "[" + std::to_string(i) + "]", bounds, &(*value)[i]);
        if (!status.ok()) return status;
    }
    return {};
}

Status read_pair(const Scope &scope, std::string_view key, std::array<double, 2> *value,
                 const Bounds &bounds = kAny) {
    const toml::node *node;
    Status status = find(scope, key, Need::kRequired, &node);
    if (!status.ok()) return status;
    return pair_of(scope.file, *node, dotted(scope, key), bounds, value);
}

// A table under `key` of the scope: *table null when it is absent.
Status find_table(const Scope &scope, std::string_view key, Need need, const toml::table **table) {
    const toml::node *node;
    Status status = find(scope, key, need, &node);
    if (!status.ok() || !node) return status;
    *table = node->as_table();
    if (!*table) return fault(scope, key, "must be a table");
    return {};
}

// The tables of an array of tables ([[key]]); an absent key gives none.
Status find_tables(const Scope &scope, std::string_view key,
                   std::vector<const toml::table *> *tables) {
    const toml::node *node = scope.table.get(key);
    if (!node) return {};
    const toml::array *array = node->as_array();
    const std::string what = "must be an array of tables ([[" + std::string(key) + "]])";
    if (!array) return fault(scope, key, what);
    for (const toml::node &element : *array) {
        if (!element.is_table())
            return fault(scope.file, element.source(), dotted(scope, key), what);
        tables->push_back(element.as_table());
    }
    return {};
}

// One of the string values `names`, given as `choices` in the message.
template <class Value>
Status read_choice(const Scope &scope, std::string_view key, Need need,
                   std::initializer_list<std::pair<std::string_view, Value>> names,
                   const char *choices, Value *value) {
    std::string text;
    Status status = read_string(scope, key, need, Empty::kAllowed, &text);
    if (!status.ok() || !has(scope, key)) return status;
    for (const auto &[name, named] : names) {
        if (text == name) {
            *value = named;
            return {};
        }
    }
    return fault(scope, key, std::string("must be ") + choices);
}

// A unit's label is drawn on the figure's axes, colour bar and panel, which have room for this
// many characters.
constexpr size_t kMaxUnitCharacters = 16;

// Characters of UTF-8 text: its bytes but continuation bytes.
size_t characters_of(const std::string &text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

Status read_unit(const Scope &scope, std::string_view key, std::string *label) {
    Status status = read_string(scope, key, Need::kOptional, Empty::kRefused, label);
    if (status.ok() && characters_of(*label) > kMaxUnitCharacters) {
        status = fault(scope, key,
                       "must be at most " + std::to_string(kMaxUnitCharacters) +
                           " characters, as the figure's labels have room for");
    }
    return status;
}

Status read_units(const Scope &top, ProjectUnits *units) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "units", Need::kOptional, &table);
    if (!status.ok() || !table) return status;
    const Scope scope{top.file, *table, "units"};
    status = only_keys(scope, {"length", "stress"});
    if (status.ok()) status = read_unit(scope, "length", &units->length);
    if (status.ok()) status = read_unit(scope, "stress", &units->stress);
    return status;
}

Status read_rock(const Scope &top, Project *project) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "rock", Need::kRequired, &table);
    if (!status.ok()) return status;
    const Scope scope{top.file, *table, "rock"};
    status = only_keys(scope, {"young_modulus", "poisson_ratio"});
    if (status.ok()) {
        status =
            read_number(scope, "young_modulus", Need::kRequired, &project->young_modulus, kModulus);
    }
    if (status.ok()) {
        status = read_number(scope, "poisson_ratio", Need::kRequired, &project->poisson_ratio,
                             kPoissonRatio);
    }
    return status;
}

// The original form of the card models: m and s, a = 0.5.
Status read_original_hoek_brown(const Scope &scope, RockStrength *rock) {
    Status status =
        only_keys(scope, {"criterion", "form", "ucs", "m", "s"}, "the original Hoek-Brown form");
    if (status.ok()) status = read_number(scope, "ucs", Need::kRequired, &rock->ucs, kModulus);
    if (status.ok()) status = read_number(scope, "m", Need::kRequired, &rock->mb, kMassConstant);
    if (status.ok()) status = read_number(scope, "s", Need::kRequired, &rock->s, kMassStrength);
    rock->a = 0.5;
    rock->original = true;
    return status;
}

// The generalised form, from gsi, mi and disturbance or from mb, s and a.
Status read_generalised_hoek_brown(const Scope &scope, ProjectStrength *strength) {
    RockStrength *rock = &strength->rock;
    if (has(scope, "m")) {
        return fault(scope, "m",
                     "m belongs to form = \"original\"; give mb for the generalised form");
    }
    Status status =
        only_keys(scope, {"criterion", "ucs", "gsi", "mi", "disturbance", "mb", "s", "a"},
                  "a Hoek-Brown strength");
    if (status.ok()) status = read_number(scope, "ucs", Need::kRequired, &rock->ucs, kModulus);
    if (!status.ok()) return status;
    const bool classified = has(scope, "gsi") || has(scope, "mi") || has(scope, "disturbance");
    const bool direct = has(scope, "mb") || has(scope, "s") || has(scope, "a");
    if (classified && direct) {
        const char *second = has(scope, "mb") ? "mb" : has(scope, "s") ? "s" : "a";
        return fault(scope, second, "give either gsi, mi and disturbance or mb, s and a, not both");
    }
    if (!classified && !direct) {
        return fault(scope.file, scope.table.source(), scope.name,
                     "a Hoek-Brown strength needs gsi and mi, or mb, s and a");
    }
    if (direct) {
        status = read_number(scope, "mb", Need::kRequired, &rock->mb, kMassConstant);
        if (status.ok()) status = read_number(scope, "s", Need::kRequired, &rock->s, kMassStrength);
        if (status.ok()) {
            status =
                read_number(scope, "a", Need::kRequired, &rock->a, Bounds{0.0, 1.0, true, true});
        }
        return status;
    }
    strength->from_gsi = true;
    status =
        read_number(scope, "gsi", Need::kRequired, &strength->gsi, Bounds{0, 100, false, false});
    if (status.ok())
        status = read_number(scope, "mi", Need::kRequired, &strength->mi, kIntactConstant);
    if (status.ok()) {
        status = read_number(scope, "disturbance", Need::kOptional, &strength->disturbance,
                             Bounds{0, 1, false, false});
    }
    if (status.ok()) {
        *rock = hoek_brown_from_gsi(rock->ucs, strength->gsi, strength->mi, strength->disturbance);
    }
    return status;
}

Status read_mohr_coulomb(const Scope &scope, RockStrength *rock) {
    Status status =
        only_keys(scope, {"criterion", "cohesion", "friction_angle", "tensile_strength"},
                  "a Mohr-Coulomb strength");
    if (status.ok()) {
        status = read_number(scope, "cohesion", Need::kRequired, &rock->cohesion, kStrength);
    }
    if (status.ok()) {
        status = read_number(scope, "friction_angle", Need::kRequired, &rock->friction_angle_deg,
                             kFrictionAngle);
    }
    if (status.ok()) {
        status = read_number(scope, "tensile_strength", Need::kOptional, &rock->tensile_strength,
                             kStrength);
    }
    // The criterion's own constructor: a cut-off beyond the line's tensile strength never acts.
    if (status.ok())
        *rock = mohr_coulomb(rock->cohesion, rock->friction_angle_deg, rock->tensile_strength);
    return status;
}

Status read_strength(const Scope &top, ProjectStrength *strength) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "strength", Need::kOptional, &table);
    if (!status.ok() || !table) return status;
    const Scope scope{top.file, *table, "strength"};
    RockStrength *rock = &strength->rock;
    status = read_choice(scope, "criterion", Need::kRequired,
                         {{"hoek-brown", StrengthCriterion::kHoekBrown},
                          {"mohr-coulomb", StrengthCriterion::kMohrCoulomb}},
                         "\"hoek-brown\" or \"mohr-coulomb\"", &rock->criterion);
    if (!status.ok()) return status;
    if (rock->criterion == StrengthCriterion::kMohrCoulomb) return read_mohr_coulomb(scope, rock);
    if (!has(scope, "form")) return read_generalised_hoek_brown(scope, strength);
    bool original = false;
    status = read_choice(scope, "form", Need::kRequired, {{"original", true}},
                         "\"original\" (or left out for the generalised form)", &original);
    return status.ok() ? read_original_hoek_brown(scope, rock) : status;
}

Status read_field(const Scope &top, ProjectField *field) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "field", Need::kRequired, &table);
    if (!status.ok()) return status;
    const Scope scope{top.file, *table, "field"};
    status = read_choice(scope, "type", Need::kRequired, {{"uniform", false}, {"gravity", true}},
                         "\"uniform\" or \"gravity\"", &field->gravitational);
    if (!status.ok()) return status;
    if (!field->gravitational) {
        status = only_keys(scope, {"type", "sigma_xx", "sigma_yy", "tau_xy"}, "a uniform field");
        if (status.ok())
            status = read_number(scope, "sigma_xx", Need::kRequired, &field->sigma_xx, kStress);
        if (status.ok())
            status = read_number(scope, "sigma_yy", Need::kRequired, &field->sigma_yy, kStress);
        if (status.ok())
            status = read_number(scope, "tau_xy", Need::kOptional, &field->tau_xy, kStress);
        return status;
    }
    status = only_keys(scope, {"type", "unit_weight", "k_ratio", "surface_elevation"},
                       "a gravity field");
    if (status.ok())
        status = read_number(scope, "unit_weight", Need::kRequired, &field->unit_weight);
    if (status.ok()) status = read_number(scope, "k_ratio", Need::kRequired, &field->k_ratio);
    if (status.ok()) {
        status =
            read_number(scope, "surface_elevation", Need::kOptional, &field->surface_elevation);
    }
    return status;
}

Status read_mesh(const Scope &top, ProjectMesh *mesh) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "mesh", Need::kRequired, &table);
    if (!status.ok()) return status;
    const Scope scope{top.file, *table, "mesh"};
    status = only_keys(scope, {"element_length", "symmetry", "grading"});
    if (status.ok()) {
        status =
            read_number(scope, "element_length", Need::kRequired, &mesh->element_length, kPositive);
    }
    if (status.ok()) {
        status = read_choice(scope, "symmetry", Need::kOptional,
                             {{"none", ProjectSymmetry::kNone},
                              {"x_axis", ProjectSymmetry::kXAxis},
                              {"y_axis", ProjectSymmetry::kYAxis},
                              {"both", ProjectSymmetry::kBoth},
                              {"half_turn", ProjectSymmetry::kHalfTurn}},
                             "\"none\", \"x_axis\", \"y_axis\", \"both\" or \"half_turn\"",
                             &mesh->symmetry);
    }
    if (status.ok()) status = read_bool(scope, "grading", &mesh->grading);
    return status;
}

// The opening's outline from its one source.
Status read_circle(const Scope &opening, ProjectOpening *out) {
    const toml::table *table = nullptr;
    Status status = find_table(opening, "circle", Need::kRequired, &table);
    if (!status.ok()) return status;
    const Scope scope{opening.file, *table, dotted(opening, "circle")};
    std::array<double, 2> centre{};
    status = only_keys(scope, {"centre", "radius"});
    if (status.ok()) status = read_pair(scope, "centre", &centre);
    if (status.ok())
        status = read_number(scope, "radius", Need::kRequired, &out->radius, kPositive);
    out->centre_x = centre[0];
    out->centre_y = centre[1];
    return status;
}

Status read_ellipse(const Scope &opening, ProjectOpening *out) {
    const toml::table *table = nullptr;
    Status status = find_table(opening, "ellipse", Need::kRequired, &table);
    if (!status.ok()) return status;
    const Scope scope{opening.file, *table, dotted(opening, "ellipse")};
    std::array<double, 2> centre{}, semi_axes{};
    status = only_keys(scope, {"centre", "semi_axes", "angle"});
    if (status.ok()) status = read_pair(scope, "centre", &centre);
    if (status.ok()) status = read_pair(scope, "semi_axes", &semi_axes, kPositive);
    if (status.ok()) status = read_number(scope, "angle", Need::kOptional, &out->angle_deg);
    out->centre_x = centre[0];
    out->centre_y = centre[1];
    out->semi_axis_a = semi_axes[0];
    out->semi_axis_b = semi_axes[1];
    return status;
}

Status read_points(const Scope &opening, ProjectOpening *out) {
    const toml::array *points = opening.table.get("points")->as_array();
    const std::string key = dotted(opening, "points");
    if (!points || points->size() < 2) {
        return fault(opening, "points", "must be an array of at least two points [x, y]");
    }
    for (size_t i = 0; i < points->size(); ++i) {
        std::array<double, 2> point{};
        Status status =
            pair_of(opening.file, (*points)[i], key + "[" + std::to_string(i) + "]", kAny, &point);
        if (!status.ok()) return status;
        out->points.push_back(point);
    }
    const toml::node *node = opening.table.get("bulges");
    if (!node) return {};
    const toml::array *bulges = node->as_array();
    if (!bulges) return fault(opening, "bulges", "must be an array of numbers");
    if (bulges->size() != points->size()) {
        return fault(opening, "bulges",
                     "must hold one bulge per point (" + std::to_string(points->size()) +
                         " points, " + std::to_string(bulges->size()) + " bulges)");
    }
    for (size_t i = 0; i < bulges->size(); ++i) {
        double bulge = 0.0;
        Status status =
            number_of(opening.file, (*bulges)[i],
                      dotted(opening, "bulges") + "[" + std::to_string(i) + "]", kAny, &bulge);
        if (!status.ok()) return status;
        out->bulges.push_back(bulge);
    }
    return {};
}

// A drawing named relative to the project file's folder, or by an absolute path.
Status read_drawing(const Scope &scope, std::string_view key, std::string *path) {
    std::string name;
    Status status = read_string(scope, key, Need::kRequired, Empty::kRefused, &name);
    if (!status.ok()) return status;
    const std::filesystem::path given(name);
    const std::filesystem::path folder = std::filesystem::path(scope.file).parent_path();
    *path = given.is_absolute() ? given.string() : (folder / given).string();
    std::error_code error;
    const std::filesystem::file_status kind = std::filesystem::status(*path, error);
    if (kind.type() == std::filesystem::file_type::regular) return {};
    if (kind.type() == std::filesystem::file_type::directory) {
        return fault(scope, key, "is a folder, not a drawing: " + *path);
    }
    if (kind.type() != std::filesystem::file_type::not_found) {
        const std::string reason = error ? error.message() : "is not a regular file";
        return fault(scope, key, reason + ": " + *path);
    }
    return fault(scope, key, "no such file: " + *path);
}

Status read_dxf(const Scope &opening, ProjectOpening *out) {
    std::string name;
    Status status = read_string(opening, "dxf", Need::kRequired, Empty::kRefused, &name);
    if (status.ok())
        status = read_string(opening, "layer", Need::kRequired, Empty::kRefused, &out->layer);
    return status.ok() ? read_drawing(opening, "dxf", &out->dxf_path) : status;
}

Status read_outline(const Scope &opening, ProjectOpening *out) {
    using Source = ProjectOpening::Source;
    constexpr std::pair<const char *, Source> kSources[] = {{"dxf", Source::kDxf},
                                                            {"circle", Source::kCircle},
                                                            {"ellipse", Source::kEllipse},
                                                            {"points", Source::kPoints}};
    const char *first = nullptr;
    for (const auto &[key, source] : kSources) {
        if (!has(opening, key)) continue;
        if (first) {
            return fault(opening, key,
                         std::string("give only one of dxf, circle, ellipse or ") + "points (" +
                             first + " is given)");
        }
        first = key;
        out->source = source;
    }
    if (!first) {
        return fault(opening.file, opening.table.source(), opening.name,
                     "needs one of dxf, circle, ellipse or points");
    }
    if (out->source != Source::kDxf && has(opening, "layer")) {
        return fault(opening, "layer", "belongs with dxf");
    }
    if (out->source != Source::kPoints && has(opening, "bulges")) {
        return fault(opening, "bulges", "belongs with points");
    }
    switch (out->source) {
        case Source::kDxf:
            return read_dxf(opening, out);
        case Source::kCircle:
            return read_circle(opening, out);
        case Source::kEllipse:
            return read_ellipse(opening, out);
        case Source::kPoints:
            return read_points(opening, out);
    }
    return {};
}

// Stresses on runs of pieces, as --convert writes them; pieces are counted from 0.
Status read_piece_stresses(const Scope &opening, ProjectOpening *out) {
    std::vector<const toml::table *> tables;
    Status status = find_tables(opening, "piece_stresses", &tables);
    // Points give the number of pieces; the other outlines get theirs from the mesher.
    const int64_t last_piece = out->source == ProjectOpening::Source::kPoints
                                   ? static_cast<int64_t>(out->points.size()) - 1
                                   : std::numeric_limits<int32_t>::max();
    for (size_t i = 0; status.ok() && i < tables.size(); ++i) {
        const Scope scope{opening.file, *tables[i],
                          dotted(opening, "piece_stresses") + "[" + std::to_string(i) + "]"};
        PieceStress piece;
        status = only_keys(scope, {"first", "last", "sigma_xx", "sigma_yy"});
        if (status.ok())
            status = read_integer(scope, "first", Need::kRequired, 0, last_piece, &piece.first);
        if (status.ok()) {
            status =
                read_integer(scope, "last", Need::kRequired, piece.first, last_piece, &piece.last);
        }
        if (status.ok())
            status = read_number(scope, "sigma_xx", Need::kRequired, &piece.sigma_xx, kStress);
        if (status.ok())
            status = read_number(scope, "sigma_yy", Need::kRequired, &piece.sigma_yy, kStress);
        out->piece_stresses.push_back(piece);
    }
    return status;
}

Status read_opening(const Scope &scope, ProjectOpening *out) {
    out->line = static_cast<int32_t>(scope.table.source().begin.line);
    Status status = only_keys(scope, {"name", "dxf", "layer", "circle", "ellipse", "points",
                                      "bulges", "pressure", "piece_stresses"});
    if (status.ok())
        status = read_string(scope, "name", Need::kRequired, Empty::kRefused, &out->name);
    if (status.ok()) status = read_outline(scope, out);
    if (status.ok())
        status = read_number(scope, "pressure", Need::kOptional, &out->pressure, kStress);
    if (status.ok()) status = read_piece_stresses(scope, out);
    return status;
}

// Two tables of a list may not share a name.
Status unique_name(const Scope &scope, const std::string &name, const std::string &list,
                   std::map<std::string, size_t> *seen) {
    const auto [place, added] = seen->emplace(name, seen->size());
    if (added) return {};
    return fault(scope, "name",
                 "\"" + name + "\" is the name of " + list + "[" + std::to_string(place->second) +
                     "] already");
}

// A ground's profile is a boundary of its own: a pit's slopes need no opening.
Status read_openings(const Scope &top, bool profiled, std::vector<ProjectOpening> *openings) {
    std::vector<const toml::table *> tables;
    Status status = find_tables(top, "opening", &tables);
    if (!status.ok()) return status;
    if (tables.empty() && !profiled) {
        return fault(top, "opening", "at least one [[opening]] is needed, or a [ground] profile");
    }
    std::map<std::string, size_t> names;
    for (size_t i = 0; i < tables.size(); ++i) {
        const Scope scope{top.file, *tables[i], "opening[" + std::to_string(i) + "]"};
        ProjectOpening opening;
        status = read_opening(scope, &opening);
        if (status.ok()) status = unique_name(scope, opening.name, "opening", &names);
        if (!status.ok()) return status;
        openings->push_back(std::move(opening));
    }
    return {};
}

// A query line's name goes into file names: letters, digits, '-', '_' and '.' only.
bool file_name_safe(const std::string &name) {
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '_' && c != '.') return false;
    }
    return !name.empty();
}

Status read_query_line(const Scope &scope, ProjectQueryLine *out) {
    out->line = static_cast<int32_t>(scope.table.source().begin.line);
    Status status = only_keys(scope, {"name", "from", "to", "points"});
    if (status.ok())
        status = read_string(scope, "name", Need::kRequired, Empty::kRefused, &out->name);
    if (status.ok() && !file_name_safe(out->name)) {
        status = fault(scope, "name",
                       "may hold only letters, digits, '-', '_' and '.', since it names files");
    }
    if (status.ok()) status = read_pair(scope, "from", &out->from);
    if (status.ok()) status = read_pair(scope, "to", &out->to);
    if (status.ok() && out->from == out->to) {
        status = fault(scope, "to", "must differ from " + dotted(scope, "from"));
    }
    if (status.ok()) {
        status = read_integer(scope, "points", Need::kOptional, kMinLinePoints, kMaxLinePoints,
                              &out->points);
    }
    return status;
}

Status read_query_lines(const Scope &top, std::vector<ProjectQueryLine> *lines) {
    std::vector<const toml::table *> tables;
    Status status = find_tables(top, "query_line", &tables);
    std::map<std::string, size_t> names;
    for (size_t i = 0; status.ok() && i < tables.size(); ++i) {
        const Scope scope{top.file, *tables[i], "query_line[" + std::to_string(i) + "]"};
        ProjectQueryLine line;
        status = read_query_line(scope, &line);
        if (status.ok()) status = unique_name(scope, line.name, "query_line", &names);
        for (size_t k = 0; status.ok() && k < lines->size(); ++k) {
            if (same_file_name((*lines)[k].name, line.name)) {
                status = fault(scope, "name",
                               "\"" + line.name + "\" differs from query_line[" +
                                   std::to_string(k) + "]'s \"" + (*lines)[k].name +
                                   "\" only in case: their files would be one on a case-blind "
                                   "file system");
            }
        }
        lines->push_back(line);
    }
    return status;
}

// A profile's points, each with its line for the geometry's messages.
Status read_profile_points(const Scope &scope, ProjectGround *ground) {
    const toml::array *points = scope.table.get("profile")->as_array();
    if (!points || points->size() < 3) {
        return fault(scope, "profile", "must be an array of at least three points [x, y]");
    }
    for (size_t i = 0; i < points->size(); ++i) {
        std::array<double, 2> point{};
        const toml::node &node = (*points)[i];
        Status status =
            pair_of(scope.file, node, dotted(scope, "profile") + "[" + std::to_string(i) + "]",
                    kCoordinate, &point);
        if (!status.ok()) return status;
        ground->points.push_back(point);
        ground->point_lines.push_back(static_cast<int32_t>(node.source().begin.line > 0
                                                               ? node.source().begin.line
                                                               : scope.table.source().begin.line));
    }
    ground->profile = ProjectGround::Profile::kPoints;
    return {};
}

Status read_profile(const Scope &scope, ProjectGround *ground) {
    if (has(scope, "profile") && has(scope, "profile_dxf")) {
        return fault(scope, "profile_dxf", "give only one of profile or profile_dxf");
    }
    if (has(scope, "profile")) {
        if (has(scope, "profile_layer"))
            return fault(scope, "profile_layer", "belongs with profile_dxf");
        return read_profile_points(scope, ground);
    }
    if (!has(scope, "profile_dxf")) {
        if (has(scope, "profile_layer"))
            return fault(scope, "profile_layer", "belongs with profile_dxf");
        return {};
    }
    Status status = read_drawing(scope, "profile_dxf", &ground->dxf_path);
    if (status.ok()) {
        status =
            read_string(scope, "profile_layer", Need::kRequired, Empty::kRefused, &ground->layer);
    }
    ground->profile = ProjectGround::Profile::kDxf;
    return status;
}

// The field must agree with a ground free of traction: a gravitational field's depth is taken
// from it, a uniform field must load no horizontal surface. No mirror may map the rock below
// it onto the sky above it.
Status ground_agrees(const Scope &top, const Scope &ground_scope, Project *project) {
    const ProjectGround &ground = project->ground;
    const toml::table *field_table = top.table.get("field")->as_table();
    const Scope field{top.file, *field_table, "field"};
    ProjectField &given = project->field;
    const std::string level = "elevation " + bound_text(ground.elevation) + " of [ground]";
    if (given.gravitational) {
        if (has(field, "surface_elevation") && given.surface_elevation != ground.elevation) {
            return fault(field, "surface_elevation",
                         bound_text(given.surface_elevation) + " differs from the " + level +
                             ", from which the depth is measured: leave it out or give the same");
        }
        given.surface_elevation = ground.elevation;
    } else {
        for (const auto &[key, value] :
             {std::pair<const char *, double>{"sigma_yy", given.sigma_yy},
              {"tau_xy", given.tau_xy}}) {
            if (value != 0.0) {
                return fault(field, key,
                             "must be 0 with a [ground]: the surface at the " + level +
                                 " is free of traction, so a uniform field loads it with none");
            }
        }
    }
    const ProjectSymmetry symmetry = project->mesh.symmetry;
    if (symmetry == ProjectSymmetry::kXAxis || symmetry == ProjectSymmetry::kBoth ||
        symmetry == ProjectSymmetry::kHalfTurn) {
        const toml::table *mesh = top.table.get("mesh")->as_table();
        return fault(Scope{top.file, *mesh, "mesh"}, "symmetry",
                     "a ground surface has rock on one side only: no mirror across the x axis "
                     "or half turn can hold with [ground] (line " +
                         std::to_string(ground_scope.table.source().begin.line) + ")");
    }
    if (symmetry != ProjectSymmetry::kNone && ground.profile != ProjectGround::Profile::kNone) {
        const toml::table *mesh = top.table.get("mesh")->as_table();
        return fault(Scope{top.file, *mesh, "mesh"}, "symmetry",
                     "a ground profile is given whole: give the model without symmetry");
    }
    return {};
}

Status read_ground(const Scope &top, Project *project) {
    const toml::table *table = nullptr;
    Status status = find_table(top, "ground", Need::kOptional, &table);
    if (!status.ok() || !table) return status;
    const Scope scope{top.file, *table, "ground"};
    ProjectGround &ground = project->ground;
    ground.present = true;
    status = only_keys(scope, {"elevation", "profile", "profile_dxf", "profile_layer"});
    if (status.ok()) {
        status = read_number(scope, "elevation", Need::kRequired, &ground.elevation, kCoordinate);
    }
    if (status.ok()) status = read_profile(scope, &ground);
    if (status.ok()) status = ground_agrees(top, scope, project);
    return status;
}

Status read_top(const Scope &top, Project *project) {
    Status status = only_keys(top, {"title", "units", "rock", "strength", "field", "mesh", "ground",
                                    "opening", "query_line"});
    if (status.ok())
        status = read_string(top, "title", Need::kRequired, Empty::kAllowed, &project->title);
    if (status.ok()) status = read_units(top, &project->units);
    if (status.ok()) status = read_rock(top, project);
    if (status.ok()) status = read_strength(top, &project->strength);
    if (status.ok()) status = read_field(top, &project->field);
    if (status.ok()) status = read_mesh(top, &project->mesh);
    if (status.ok()) status = read_ground(top, project);
    const bool profiled = project->ground.profile != ProjectGround::Profile::kNone;
    if (status.ok()) status = read_openings(top, profiled, &project->openings);
    if (status.ok()) status = read_query_lines(top, &project->query_lines);
    return status;
}

// Debian 12's toml++ (3.3) reaches __builtin_unreachable when it asks whether certain characters
// beyond ASCII are whitespace (its issues 190 and 295), which it does outside strings, after an
// escape's backslash and around line-ending backslashes. So the parser is given ASCII only: every
// string becomes a basic string with \u escapes for the characters beyond ASCII, comments lose
// theirs, and one anywhere else, where TOML allows none, is refused here. Line ends are kept, so
// the parser's lines are the file's.

// The code point of the UTF-8 sequence at text[i] and its length; 0 when it is not UTF-8.
size_t utf8_sequence(const std::string &text, size_t i, uint32_t *code) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t length = c >= 0xC2 && c <= 0xDF   ? 2
                          : c >= 0xE0 && c <= 0xEF ? 3
                          : c >= 0xF0 && c <= 0xF4 ? 4
                                                   : 0;
    if (length == 0 || i + length > text.size()) return 0;
    // The second byte's range rules out overlong forms, surrogates and code points past U+10FFFF.
    const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
    *code = c & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if (k == 1 ? next < low || next > high : next < 0x80 || next > 0xBF) return 0;
        *code = (*code << 6) | (next & 0x3F);
    }
    return length;
}

std::string unicode_escape(uint32_t code) {
    char escape[16];
    std::snprintf(escape, sizeof escape, code > 0xFFFF ? "\\U%08X" : "\\u%04X", code);
    return escape;
}

class AsciiToml {
  public:
    AsciiToml(const std::string &text, const std::string &path) : text_(text), path_(path) {}

    Status convert(std::string *ascii) {
        // A byte-order mark (U+FEFF) may open the file.
        size_t i = text_.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        for (; i < text_.size(); ++i) {
            if (static_cast<unsigned char>(text_[i]) >= 0x80) {
                Status status = beyond_ascii(&i);
                if (!status.ok()) return status;
            } else {
                ascii_character(&i);
            }
        }
        *ascii = std::move(out_);
        return {};
    }

  private:
    enum class State { kOutside, kComment, kBasic, kMultiBasic, kLiteral, kMultiLiteral };

    size_t quotes_at(size_t i, char quote) const {
        size_t count = 0;
        while (i + count < text_.size() && text_[i + count] == quote) ++count;
        return count;
    }

    Status fault(const std::string &what) const {
        return Status::error(path_ + ":" + std::to_string(line_) + ": " + what);
    }

    // The character at *i, beyond ASCII; *i is left on its last byte.
    Status beyond_ascii(size_t *i) {
        uint32_t code = 0;
        const size_t length = utf8_sequence(text_, *i, &code);
        if (length == 0) return fault("not UTF-8 text");
        *i += length - 1;
        if (state_ == State::kOutside) {
            return fault(
                "a character beyond ASCII outside a string or a comment, where TOML "
                "allows none");
        }
        out_ += state_ == State::kComment ? "?" : unicode_escape(code);
        return {};
    }

    void ascii_character(size_t *i) {
        const char c = text_[*i];
        if (c == '\n') ++line_;
        switch (state_) {
            case State::kOutside:
                return outside(i);
            case State::kComment:
                if (c == '\n') state_ = State::kOutside;
                out_ += c;
                return;
            case State::kBasic:
            case State::kMultiBasic:
                return in_basic(i);
            case State::kLiteral:
            case State::kMultiLiteral:
                return in_literal(i);
        }
    }

    void outside(size_t *i) {
        const char c = text_[*i];
        if (c == '#') state_ = State::kComment;
        if (c != '"' && c != '\'') {
            out_ += c;
            return;
        }
        const bool multi = quotes_at(*i, c) >= 3;
        if (c == '"') state_ = multi ? State::kMultiBasic : State::kBasic;
        if (c == '\'') state_ = multi ? State::kMultiLiteral : State::kLiteral;
        out_ += multi ? "\"\"\"" : "\"";
        if (multi) *i += 2;
    }

    // Up to five quotes close a multi-line string: the first two or less belong to it.
    void close_multi_line(size_t *i, char quote) {
        const size_t count = std::min<size_t>(quotes_at(*i, quote), 5);
        out_.append(count - 3, quote == '"' ? '"' : '\'');
        out_ += "\"\"\"";
        *i += count - 1;
        state_ = State::kOutside;
    }

    void in_basic(size_t *i) {
        const char c = text_[*i];
        const bool multi = state_ == State::kMultiBasic;
        if (c == '\\' && *i + 1 < text_.size()) {
            // An escape of a character beyond ASCII is no escape: '?' keeps it refused.
            const char next = text_[++*i];
            const bool ascii = static_cast<unsigned char>(next) < 0x80;
            out_ += c;
            out_ += ascii ? next : '?';
            if (next == '\n') ++line_;
            if (!ascii) *i += std::max<size_t>(utf8_sequence(text_, *i, &ignored_), 1) - 1;
            return;
        }
        if (c == '"' && multi && quotes_at(*i, '"') >= 3) return close_multi_line(i, '"');
        // A line end ends a one-line string: unterminated, as the parser will say.
        if ((c == '"' || c == '\n') && !multi) state_ = State::kOutside;
        out_ += c;
    }

    void in_literal(size_t *i) {
        const char c = text_[*i];
        const bool multi = state_ == State::kMultiLiteral;
        if (c == '\'' && multi && quotes_at(*i, '\'') >= 3) return close_multi_line(i, '\'');
        if (c == '\'' && !multi) {
            out_ += '"';
            state_ = State::kOutside;
            return;
        }
        if (c == '\\' || c == '"') out_ += '\\';
        if (c == '\n' && !multi) state_ = State::kOutside;
        out_ += c;
    }

    const std::string &text_;
    const std::string &path_;
    std::string out_;
    State state_ = State::kOutside;
    uint32_t line_ = 1;
    uint32_t ignored_ = 0;
};
}  // namespace

Status read_project_text(const std::string &text, const std::string &path, Project *project) {
    std::string ascii;
    Status status = AsciiToml(text, path).convert(&ascii);
    if (!status.ok()) return status;
    toml::table table;
    try {
        table = toml::parse(ascii, path);
    } catch (const toml::parse_error &error) {
        return Status::error(path + ":" + std::to_string(error.source().begin.line) + ": " +
                             std::string(error.description()));
    }
    Project read;
    read.path = path;
    status = read_top(Scope{path, table, ""}, &read);
    if (status.ok()) *project = std::move(read);
    return status;
}

Status read_project(const std::string &path, Project *project) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return Status::error(path + ": a folder, not a project file");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return Status::error(path + ": cannot open the project file: " + std::strerror(errno));
    std::string text;
    char buffer[1 << 16];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kMaxFileBytes) {
            return Status::error(path + ": more than 16 MiB: not a project file");
        }
    }
    if (in.bad()) return Status::error(path + ": cannot read the project file");
    return read_project_text(text, path, project);
}
