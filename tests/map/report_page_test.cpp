// report_page_test.cpp: the report page's data block: texts that cannot end the script element,
// compact arrays that read back to the bit, the grid's thinning, and the page's inlined scripts
#include "rokamap/report_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "rokamap/page_json.h"
#include "rokamap/page_outlines.h"
#include "rokamap/report_assets.h"
#include "rokamap/report_data.h"
#include "tests/map/map_support.h"

namespace {
std::string json_string(const std::string &text) {
    std::string json;
    append_json_string(json, text);
    return json;
}

// The bytes of a base64 JSON string, decoded the standard way.
std::vector<uint8_t> base64_bytes(const std::string &json) {
    const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> bytes;
    uint32_t group = 0;
    int bits = 0;
    for (size_t k = 1; k + 1 < json.size() && json[k] != '='; ++k) {
        group = (group << 6) | static_cast<uint32_t>(digits.find(json[k]));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<uint8_t>(group >> bits));
        }
    }
    return bytes;
}
}  // namespace

TEST(ReportPage, MarkupInATextStaysInsideItsString) {
    struct Case {
        std::string text, json;
    };
    // The endings of a script element and of a comment, an entity, the quote and backslash, a
    // control character and the two separators JavaScript reads as line ends; other UTF-8 stays.
    for (const Case &c : {
             Case{"</script><img src=x onerror=alert(1)>",
                  "\"\\u003c/script\\u003e\\u003cimg src=x onerror=alert(1)\\u003e\""},
             Case{"<!-- & -->", "\"\\u003c!-- \\u0026 --\\u003e\""},
             Case{"a \"b\" \\ c\nd", "\"a \\\"b\\\" \\\\ c\\u000ad\""},
             Case{"line\xE2\x80\xA8para\xE2\x80\xA9", "\"line\\u2028para\\u2029\""},
             Case{"σ1 ≤ 1 °", "\"σ1 ≤ 1 °\""},
         }) {
        EXPECT_EQ(json_string(c.text), c.json) << c.text;
    }
}

TEST(ReportPage, Float32ArraysReadBackToTheBit) {
    // Lengths 0 to 3 floats cover every padding of base64's groups of three bytes.
    const std::vector<float> all = {1.0f, -0.0f, std::nanf(""), 3.4e38f, 1e-45f, 802.25f};
    for (size_t count = 0; count <= all.size(); ++count) {
        const std::vector<float> values(all.begin(), all.begin() + count);
        std::string json;
        append_json_float32_base64(json, values);
        const std::vector<uint8_t> bytes = base64_bytes(json);
        ASSERT_EQ(bytes.size(), 4 * count);
        for (size_t k = 0; k < count; ++k) {
            // Little-endian, byte by byte.
            const uint32_t bits = bytes[4 * k] | bytes[4 * k + 1] << 8 | bytes[4 * k + 2] << 16 |
                                  uint32_t{bytes[4 * k + 3]} << 24;
            uint32_t expected;
            std::memcpy(&expected, &values[k], 4);
            EXPECT_EQ(bits, expected) << "float " << k << " of " << count;
        }
    }
    std::string one;
    append_json_bytes_base64(one, {'M', 'a', 'n'});
    EXPECT_EQ(one, "\"TWFu\"");
}

TEST(ReportPage, ARealWithoutAValueIsNull) {
    std::string json;
    append_json_reals(json, {0.1, -2.0, std::nan(""), HUGE_VAL, 1e-300});
    EXPECT_EQ(json, "[0.1,-2,null,null,1e-300]");
}

TEST(ReportPage, LargeGridsAreThinnedWithinThePageAndTheDefaultIsNot) {
    struct Case {
        int32_t columns, rows, stride;
    };
    for (const Case &c : {Case{200, 200, 1}, Case{212, 212, 1}, Case{213, 213, 2},
                          Case{1000, 1000, 5}, Case{1000, 2, 1}, Case{1000, 200, 3}}) {
        const int32_t stride = page_stride(c.columns, c.rows);
        EXPECT_EQ(stride, c.stride) << c.columns << " x " << c.rows;
        const int64_t kept =
            int64_t{(c.columns + stride - 1) / stride} * ((c.rows + stride - 1) / stride);
        EXPECT_LE(kept, kPagePoints);
    }
}

TEST(ReportPage, InlinedScriptsCannotEndTheirElement) {
    EXPECT_EQ(inline_script("a = '</SCRIPT>'; b = '<!--'; c = a < b;"),
              "a = '<\\/SCRIPT>'; b = '<\\!--'; c = a < b;");
    // The library and the page's script as the program carries them: whole, and unchanged by
    // the guard (a change would alter what runs).
    for (std::string_view script : {plotly_script(), page_script()}) {
        EXPECT_GT(script.size(), 1000u);
        EXPECT_EQ(inline_script(std::string(script)), script);
    }
    EXPECT_NE(plotly_script().find("plotly.js"), std::string_view::npos);
}

TEST(ReportPage, TheGroundSurfaceIsOneMoreOutline) {
    // The shaft's quarter with both mirrors: one closed outline; a ground surface adds a line
    // across the window at its elevation.
    SolvedModel model = solved_map(example_path("projects/shaft-quarter.toml"));
    const MapWindow window = default_window(model.segments);
    const MapGrid grid = make_grid(window, 20, 20, model.segments);
    const std::vector<PagePolyline> without = page_outlines(model, grid);
    ASSERT_EQ(without.size(), 1u);
    EXPECT_EQ(without[0].kind, "opening");
    EXPECT_TRUE(without[0].closed);
    model.elements.ground = {true, 12.5};
    const std::vector<PagePolyline> with = page_outlines(model, grid);
    ASSERT_EQ(with.size(), 2u);
    EXPECT_EQ(with[1].kind, "surface");
    EXPECT_FALSE(with[1].closed);
    EXPECT_EQ(with[1].x, (std::vector<double>{window.x_min, window.x_max}));
    EXPECT_EQ(with[1].y, (std::vector<double>{12.5, 12.5}));
}

namespace {
// Distance of (px, py) from the segment a-b.
double segment_distance(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - ax - t * dx, py - ay - t * dy);
}
}  // namespace

TEST(ReportPage, OutlinesKeepTheBoundaryWithinATwentiethOfACell) {
    // The twin drifts' straight walls and arcs, on a coarse grid so that the tolerance is large
    // beside the elements: fewer vertices than elements, and every element end still within a
    // twentieth of a cell of the outline drawn.
    const SolvedModel model = solved_map(example_path("projects/twin-drifts.toml"));
    const MapWindow window = default_window(model.segments);
    const MapGrid grid = make_grid(window, 40, 20, model.segments);
    const double tolerance = 0.05 * (window.x_max - window.x_min) / (grid.columns - 1);
    const std::vector<PagePolyline> outlines = page_outlines(model, grid);
    size_t vertices = 0;
    for (const PagePolyline &line : outlines) vertices += line.x.size();
    EXPECT_LT(vertices, model.segments.size() / 2);
    for (const BoundarySegment &s : model.segments) {
        double nearest = HUGE_VAL;
        for (const PagePolyline &line : outlines) {
            for (size_t k = 0; k + 1 < line.x.size(); ++k) {
                nearest = std::min(nearest, segment_distance(s.x1, s.y1, line.x[k], line.y[k],
                                                             line.x[k + 1], line.y[k + 1]));
            }
        }
        EXPECT_LE(nearest, tolerance * (1 + 1e-9)) << "element end " << s.x1 << ", " << s.y1;
    }
}

// The page shades what the figure hatches: none of its notes may send the reader to hatching.
TEST(ReportPage, ItsNotesNameWhatThePageDraws) {
    const SolvedModel model = solved_map(example_path("projects/twin-drifts.toml"));
    for (MapQuantity quantity : {MapQuantity::kStrength, MapQuantity::kSigma1}) {
        for (bool page : {false, true}) {
            FigureSettings settings;
            settings.quantity = quantity;
            settings.page = page;
            bool hatching = false;
            for (const std::string &note : figure_notes(settings, model, 0)) {
                hatching = hatching || note.find("atched") != std::string::npos;
            }
            EXPECT_EQ(hatching, !page) << static_cast<int>(quantity);
        }
    }
}
