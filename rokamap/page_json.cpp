// page_json.cpp: JSON text for a script element of a page
#include "rokamap/page_json.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/number_text.h"

void append_json_string(std::string &json, const std::string &text) {
    json += '"';
    for (size_t k = 0; k < text.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(text[k]);
        // U+2028 and U+2029 are E2 80 A8 and E2 80 A9 in UTF-8.
        if (c == 0xE2 && k + 2 < text.size() && static_cast<unsigned char>(text[k + 1]) == 0x80 &&
            (text[k + 2] == '\xA8' || text[k + 2] == '\xA9')) {
            json += text[k + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            k += 2;
        } else if (c == '"' || c == '\\') {
            json += '\\';
            json += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += static_cast<char>(c);
        }
    }
    json += '"';
}

void append_json_real(std::string &json, double value) {
    if (std::isfinite(value)) {
        append_real(json, value);
    } else {
        json += "null";
    }
}

void append_json_reals(std::string &json, const std::vector<double> &values) {
    json += '[';
    for (size_t k = 0; k < values.size(); ++k) {
        if (k > 0) json += ',';
        append_json_real(json, values[k]);
    }
    json += ']';
}

void append_json_strings(std::string &json, const std::vector<std::string> &texts) {
    json += '[';
    for (size_t k = 0; k < texts.size(); ++k) {
        if (k > 0) json += ',';
        append_json_string(json, texts[k]);
    }
    json += ']';
}

namespace {
void append_base64(std::string &json, const uint8_t *bytes, size_t count) {
    static const char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    json += '"';
    json.reserve(json.size() + (count + 2) / 3 * 4 + 1);
    for (size_t k = 0; k < count; k += 3) {
        const uint32_t group = (uint32_t{bytes[k]} << 16) |
                               (k + 1 < count ? uint32_t{bytes[k + 1]} << 8 : 0) |
                               (k + 2 < count ? uint32_t{bytes[k + 2]} : 0);
        json += kDigits[(group >> 18) & 63];
        json += kDigits[(group >> 12) & 63];
        json += k + 1 < count ? kDigits[(group >> 6) & 63] : '=';
        json += k + 2 < count ? kDigits[group & 63] : '=';
    }
    json += '"';
}
}  // namespace

void append_json_float32_base64(std::string &json, const std::vector<float> &values) {
    std::vector<uint8_t> bytes(values.size() * 4);
    for (size_t k = 0; k < values.size(); ++k) {
        uint32_t bits;
        std::memcpy(&bits, &values[k], 4);
        for (int b = 0; b < 4; ++b) bytes[4 * k + b] = static_cast<uint8_t>(bits >> (8 * b));
    }
    append_base64(json, bytes.data(), bytes.size());
}

void append_json_float32_base64(std::string &json, const std::vector<double> &values) {
    append_json_float32_base64(json, std::vector<float>(values.begin(), values.end()));
}

void append_json_bytes_base64(std::string &json, const std::vector<uint8_t> &bytes) {
    append_base64(json, bytes.data(), bytes.size());
}
