// card_conversion.cpp: a card model written out as the equivalent project file (TOML)
#include "project/card_conversion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "common/number_text.h"

namespace {

// The join rule of roka's loop check: a thousandth of the shorter element's length.
constexpr double kJoinTolerance = 1.0e-3;
// The mesh's target length exceeds the longest element by this factor, so that the mesher
// keeps every piece one element, whatever the rounding of its length.
constexpr double kLengthMargin = 1.000001;
// A chain's end within this part of its extent of a mirror line lies on it.
constexpr double kMirrorTolerance = 1.0e-5;

// A TOML float: the package's number text, with a point or an exponent.
template <class Real>
std::string toml_real(Real value) {
    std::string text;
    append_typed_real(text, value);
    return text;
}

// A TOML basic string. Bytes that are not UTF-8 are taken as Latin-1, the usual code page of
// old card files, since TOML allows UTF-8 only.
std::string toml_string(const std::string &text) {
    std::string out = "\"";
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t length = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        // The second byte's range rules out overlong forms, surrogates and code points past
        // U+10FFFF.
        const unsigned char low = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        const unsigned char high = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        for (size_t k = 1; k < length; ++k) {
            const auto next = i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0;
            const bool fits = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
            if (!fits) length = 0;
        }
        char escape[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F || length == 0) {
            std::snprintf(escape, sizeof escape, "\\u%04X", c);
            out += escape;
        } else {
            out.append(text, i, length);
            i += length - 1;
        }
    }
    return out + "\"";
}

double element_length(const CardModel &card, size_t j) {
    return std::hypot(static_cast<double>(card.end_x[j]) - card.start_x[j],
                      static_cast<double>(card.end_y[j]) - card.start_y[j]);
}

// Element j starts where element i ends.
bool joins(const CardModel &card, size_t i, size_t j) {
    const double gap = std::hypot(static_cast<double>(card.start_x[j]) - card.end_x[i],
                                  static_cast<double>(card.start_y[j]) - card.end_y[i]);
    return gap <= kJoinTolerance * std::min(element_length(card, i), element_length(card, j));
}

// Elements first..first+count-1 (indices), each starting where the one before ends; closed when
// the last ends where the first starts.
struct Chain {
    size_t first, count;
    bool closed;
};

std::vector<Chain> chains_of(const CardModel &card) {
    std::vector<Chain> chains;
    const size_t count = card.start_x.size();
    for (size_t first = 0; first < count;) {
        size_t last = first;
        while (last + 1 < count && joins(card, last, last + 1)) ++last;
        chains.push_back({first, last - first + 1, last > first && joins(card, last, first)});
        first = last + 1;
    }
    return chains;
}

// The applied stress of every element: the sum of the records that name it, as roka adds each
// record's load in turn.
struct ElementStress {
    float sxx = 0.0f, syy = 0.0f;
    bool operator==(const ElementStress &other) const {
        return sxx == other.sxx && syy == other.syy;
    }
};

std::vector<ElementStress> element_stresses(const CardModel &card) {
    std::vector<ElementStress> stresses(card.start_x.size());
    for (const AppliedStress &applied : card.applied_stresses) {
        for (int32_t j = std::max(applied.first, 1); j <= applied.last; ++j) {
            if (static_cast<size_t>(j) > stresses.size()) break;
            stresses[j - 1].sxx += applied.press_x;
            stresses[j - 1].syy += applied.press_y;
        }
    }
    return stresses;
}

Status symmetry_name(const CardModel &card, const char **name) {
    const int32_t x = card.x_axis_symmetry, y = card.y_axis_symmetry;
    *name = x == 0 && y == 0    ? "none"
            : x == 1 && y == 0  ? "x_axis"
            : x == 0 && y == 1  ? "y_axis"
            : x == 1 && y == 1  ? "both"
            : x == 1 && y == -1 ? "half_turn"
                                : nullptr;
    if (*name) return {};
    return Status::error("symmetry codes " + std::to_string(x) + " (x axis) and " +
                         std::to_string(y) + " (y axis) have no project symmetry");
}

void write_head(const CardModel &card, std::string *text) {
    *text +=
        "# A project converted from a card model. Each opening is a loop of the card model's\n"
        "# elements (or a chain that its mirror images close), with one point per element end.\n"
        "# Its solver sweeps (" +
        integer_text(card.solver_sweeps) + "), last pass (" + integer_text(card.last_pass) +
        ") and pass step (" + toml_real(card.pass_step) + ") are roka's alone.\n";
    *text += "title = " + toml_string(card.title) + "\n";
    *text +=
        "units = { length = \"m\", stress = \"MPa\" }  # labels only: the card model has none\n";
    *text += "\n[rock]\nyoung_modulus = " + toml_real(card.youngs_modulus) +
             "\npoisson_ratio = " + toml_real(card.poisson_ratio) + "\n";
    if (card.ucs != 0.0f) {
        *text +=
            "\n[strength]  # the card model's original Hoek-Brown form (a = 0.5)\n"
            "criterion = \"hoek-brown\"\nform = \"original\"\n"
            "ucs = " +
            toml_real(card.ucs) + "\nm = " + toml_real(card.hb_m) +
            "\ns = " + toml_real(card.hb_s) + "\n";
    }
    if (card.field_stress_mode == 1) {
        *text +=
            "\n[field]  # compression positive\ntype = \"uniform\"\n"
            "sigma_xx = " +
            toml_real(card.uniform_sxx) + "\nsigma_yy = " + toml_real(card.uniform_syy) +
            "\ntau_xy = 0.0\n";
    } else {
        *text +=
            "\n[field]  # the card model's depth is -y here: depth = surface_elevation - y\n"
            "type = \"gravity\"\nunit_weight = " +
            toml_real(card.unit_weight) + "\nk_ratio = " + toml_real(card.k_ratio) +
            "\nsurface_elevation = 0.0\n";
    }
}

void write_mesh(const CardModel &card, const char *symmetry, std::string *text) {
    double longest = 0.0;
    for (size_t j = 0; j < card.start_x.size(); ++j) {
        longest = std::max(longest, element_length(card, j));
    }
    *text += "\n[mesh]\nelement_length = " + toml_real(longest * kLengthMargin) +
             "  # just above the longest element: one element per piece\n"
             "grading = false\nsymmetry = \"" +
             std::string(symmetry) + "\"\n";
}

// A point as the 64-bit value of its 32-bit coordinates, so that the project's pieces are the
// card model's elements exactly (the shortest text of the float would read back a little off).
std::string point_text(double x, double y) {
    return "[" + toml_real(x) + ", " + toml_real(y) + "]";
}

// Puts the ends of a chain that the mirrors close exactly on the mirror lines (for the half turn,
// its end exactly at its start turned about the origin): the card model's 32-bit ends lie off
// them by a rounding, which the mesher would take for a gap to close.
void put_ends_on_mirrors(const CardModel &card, std::vector<std::array<double, 2>> *points) {
    double extent = 0.0;
    for (const auto &p : *points) extent = std::max({extent, std::fabs(p[0]), std::fabs(p[1])});
    const double tolerance = kMirrorTolerance * extent;
    auto &first = points->front();
    auto &last = points->back();
    if (card.y_axis_symmetry == -1) {
        if (std::fabs(last[0] + first[0]) <= tolerance &&
            std::fabs(last[1] + first[1]) <= tolerance) {
            last = {-first[0], -first[1]};
        }
        return;
    }
    for (auto *end : {&first, &last}) {
        auto &p = *end;
        const bool on_x_axis = card.x_axis_symmetry == 1 && std::fabs(p[1]) <= tolerance;
        const bool on_y_axis = card.y_axis_symmetry == 1 && std::fabs(p[0]) <= tolerance;
        if (on_x_axis && (!on_y_axis || std::fabs(p[1]) <= std::fabs(p[0]))) {
            p[1] = 0.0;
        } else if (on_y_axis) {
            p[0] = 0.0;
        }
    }
}

// The pressure when every element of the chain carries the same p in both directions, else
// runs of equal non-zero stresses as piece_stresses.
void write_stresses(const std::vector<ElementStress> &stresses, const Chain &chain,
                    std::string *text) {
    const auto begin = stresses.begin() + static_cast<std::ptrdiff_t>(chain.first);
    const auto end = begin + static_cast<std::ptrdiff_t>(chain.count);
    const ElementStress first = *begin;
    const bool one_pressure =
        first.sxx == first.syy &&
        std::all_of(begin, end, [&](const ElementStress &s) { return s == first; });
    if (one_pressure) {
        if (first.sxx != 0.0f) *text += "pressure = " + toml_real(first.sxx) + "\n";
        return;
    }
    *text += "piece_stresses = [\n";
    for (size_t piece = 0; piece < chain.count;) {
        size_t last = piece;
        while (last + 1 < chain.count && begin[last + 1] == begin[piece]) ++last;
        const ElementStress &s = begin[piece];
        if (!(s == ElementStress{})) {
            *text += "    { first = " + integer_text(piece) + ", last = " + integer_text(last) +
                     ", sigma_xx = " + toml_real(s.sxx) + ", sigma_yy = " + toml_real(s.syy) +
                     " },\n";
        }
        piece = last + 1;
    }
    *text += "]\n";
}

void write_opening(const CardModel &card, const Chain &chain, size_t number,
                   const std::vector<ElementStress> &stresses, std::string *text) {
    const bool depth = card.field_stress_mode != 1;
    // 0 - y rather than -y: a y of 0 stays 0, not -0.
    const auto y_of = [depth](double y) { return depth ? 0.0 - y : y; };
    *text += "\n[[opening]]\nname = \"opening " + integer_text(number) + "\"  # elements " +
             integer_text(chain.first + 1) + " to " + integer_text(chain.first + chain.count) +
             (chain.closed ? "" : ", closed by its mirror images") + "\npoints = [\n";
    std::vector<std::array<double, 2>> points;
    for (size_t j = chain.first; j < chain.first + chain.count; ++j) {
        points.push_back({card.start_x[j], y_of(card.start_y[j])});
    }
    if (!chain.closed) {
        const size_t last = chain.first + chain.count - 1;
        points.push_back({card.end_x[last], y_of(card.end_y[last])});
        put_ends_on_mirrors(card, &points);
    }
    for (const auto &p : points) *text += "    " + point_text(p[0], p[1]) + ",\n";
    *text += "]\n";
    write_stresses(stresses, chain, text);
}
}  // namespace

Status card_model_project_text(const CardModel &card, std::string *text) {
    if (card.start_x.empty()) {
        return Status::error("the card model has no elements: a project needs an opening");
    }
    const char *symmetry = nullptr;
    Status status = symmetry_name(card, &symmetry);
    if (!status.ok()) return status;
    std::string out;
    write_head(card, &out);
    write_mesh(card, symmetry, &out);
    const std::vector<ElementStress> stresses = element_stresses(card);
    const std::vector<Chain> chains = chains_of(card);
    for (size_t k = 0; k < chains.size(); ++k)
        write_opening(card, chains[k], k + 1, stresses, &out);
    *text = std::move(out);
    return {};
}
