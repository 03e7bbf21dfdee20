// font_generator.cpp: build-time tool turning console font files into the PC font tables
//
// Usage: font_generator OUTPUT.cpp FONT8 [more 8-row fonts...] -- FONT16 [more 16-row fonts...]
// Each PC character code is mapped to its Unicode character (code page 437 through iconv for
// 0x20..0xFF, the graphic characters of the control codes from the list below) and its glyph
// is taken from the first font whose Unicode table has that character.
#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Glyphs of one console font with the Unicode characters each one shows.
struct ConsoleFont {
    // File the font was read from.
    std::string path;
    // Pixel rows of a glyph.
    int32_t height = 0;
    // Bytes of one glyph in the file.
    int32_t bytes_per_glyph = 0;
    // Every glyph of the font, one after the other.
    std::vector<uint8_t> glyphs;
    // One entry per (character, glyph) pair of the font's Unicode table.
    std::vector<std::pair<uint32_t, int32_t>> table;
};

// Unicode characters that the PC shows for codes 0x01..0x1F and 0x7F.
const uint32_t kControlGraphics[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
const uint32_t kHouse = 0x2302;
// Pointers that some fonts carry only under the name of the plain triangle.
const uint32_t kAlternates[][2] = {{0x25BA, 0x25B6}, {0x25C4, 0x25C0}};

bool read_gzip(const std::string &path, std::vector<uint8_t> &data) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t chunk[65536];
    int got;
    while ((got = gzread(file, chunk, sizeof chunk)) > 0)
        data.insert(data.end(), chunk, chunk + got);
    bool ok = got == 0;
    gzclose(file);
    return ok;
}

uint32_t read_le32(const uint8_t *p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Decodes one UTF-8 character at `at`; advances `at`.
uint32_t next_utf8(const std::vector<uint8_t> &d, size_t &at) {
    uint32_t c = d[at++];
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    c &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
    for (; extra > 0 && at < d.size(); --extra) c = (c << 6) | (d[at++] & 0x3F);
    return c;
}

// Reads a PSF version 1 or 2 file with a Unicode table; an error text when it cannot.
const char *load_font(const std::string &path, ConsoleFont &font) {
    std::vector<uint8_t> d;
    if (!read_gzip(path, d)) return "cannot be read";
    font.path = path;
    size_t at = 0;
    int32_t count = 0;
    bool psf2 = d.size() >= 32 && read_le32(&d[0]) == 0x864AB572u;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        count = (d[2] & 1) ? 512 : 256;
        if ((d[2] & 6) == 0) return "has no Unicode table";
        font.height = d[3];
        font.bytes_per_glyph = d[3];
        at = 4;
    } else if (psf2) {
        if ((read_le32(&d[12]) & 1) == 0) return "has no Unicode table";
        count = static_cast<int32_t>(read_le32(&d[16]));
        font.bytes_per_glyph = static_cast<int32_t>(read_le32(&d[20]));
        font.height = static_cast<int32_t>(read_le32(&d[24]));
        if (read_le32(&d[28]) != 8) return "is not 8 pixels wide";
        at = read_le32(&d[8]);
    } else {
        return "is not a PSF font";
    }
    size_t glyph_bytes = static_cast<size_t>(count) * font.bytes_per_glyph;
    if (at + glyph_bytes > d.size()) return "is truncated";
    font.glyphs.assign(d.begin() + at, d.begin() + at + glyph_bytes);
    at += glyph_bytes;
    for (int32_t glyph = 0; glyph < count && at < d.size(); ++glyph) {
        bool in_sequence = false;
        while (at < d.size()) {
            uint32_t c;
            if (psf2) {
                if (d[at] == 0xFF) {
                    ++at;
                    break;
                }
                if (d[at] == 0xFE) {
                    ++at;
                    in_sequence = true;
                    continue;
                }
                c = next_utf8(d, at);
            } else {
                if (at + 1 >= d.size()) {
                    at = d.size();
                    break;
                }
                c = d[at] | (d[at + 1] << 8);
                at += 2;
                if (c == 0xFFFF) break;
                if (c == 0xFFFE) {
                    in_sequence = true;
                    continue;
                }
            }
            // Sequences describe composed characters; only single characters are wanted.
            if (!in_sequence) font.table.emplace_back(c, glyph);
        }
    }
    return nullptr;
}

// Unicode character of every PC code, from iconv and the list of control graphics.
bool pc_characters(uint32_t unicode[256]) {
    iconv_t cd = iconv_open("UTF-32LE", "CP437");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    for (int32_t code = 0; code < 256; ++code) {
        if (code < 0x20) {
            unicode[code] = kControlGraphics[code];
            continue;
        }
        if (code == 0x7F) {
            unicode[code] = kHouse;
            continue;
        }
        char in = static_cast<char>(code);
        uint8_t out[4] = {0, 0, 0, 0};
        char *in_at = &in;
        char *out_at = reinterpret_cast<char *>(out);
        size_t in_left = 1, out_left = 4;
        if (iconv(cd, &in_at, &in_left, &out_at, &out_left) == static_cast<size_t>(-1)) {
            iconv_close(cd);
            return false;
        }
        unicode[code] = read_le32(out);
    }
    iconv_close(cd);
    return true;
}

const uint8_t *find_exact(const std::vector<ConsoleFont> &fonts, uint32_t c) {
    for (const ConsoleFont &font : fonts)
        for (const auto &entry : font.table)
            if (entry.first == c)
                return &font.glyphs[static_cast<size_t>(entry.second) * font.bytes_per_glyph];
    return nullptr;
}

const uint8_t *find_glyph(const std::vector<ConsoleFont> &fonts, uint32_t c) {
    const uint8_t *glyph = find_exact(fonts, c);
    for (const auto &pair : kAlternates)
        if (glyph == nullptr && pair[0] == c) glyph = find_exact(fonts, pair[1]);
    return glyph;
}

// Rows of the glyph of `unicode` in a table of `height` rows, into `rows`; false when no font
// has it. The 8-row fonts lack a few mathematical signs: those are the 16-row glyphs with each
// pair of rows merged.
bool glyph_rows(const std::vector<ConsoleFont> &fonts8, const std::vector<ConsoleFont> &fonts16,
                int32_t height, uint32_t unicode, uint8_t rows[16]) {
    const uint8_t *glyph = find_glyph(height == 8 ? fonts8 : fonts16, unicode);
    if (glyph != nullptr) {
        std::memcpy(rows, glyph, static_cast<size_t>(height));
        return true;
    }
    if (height != 8 || (glyph = find_glyph(fonts16, unicode)) == nullptr) return false;
    for (int32_t row = 0; row < 8; ++row) rows[row] = glyph[2 * row] | glyph[2 * row + 1];
    return true;
}

bool write_table(std::FILE *out, const char *name, int32_t height,
                 const std::vector<ConsoleFont> &fonts8, const std::vector<ConsoleFont> &fonts16,
                 const uint32_t unicode[256]) {
    uint8_t rows[256][16] = {};
    bool complete = true;
    // Code 0 shows as a blank cell on the PC.
    for (int32_t code = 1; code < 256; ++code) {
        if (!glyph_rows(fonts8, fonts16, height, unicode[code], rows[code])) {
            std::fprintf(stderr, "font_generator: no %d-row glyph for PC code 0x%02X (U+%04X)\n",
                         height, code, unicode[code]);
            complete = false;
        }
    }
    if (!complete) return false;
    std::fprintf(out, "const uint8_t %s[256][%d] = {\n", name, height);
    for (int32_t code = 0; code < 256; ++code) {
        std::fprintf(out, "    {");
        for (int32_t row = 0; row < height; ++row)
            std::fprintf(out, "0x%02X%s", rows[code][row], row + 1 < height ? ", " : "");
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "};\n");
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    std::vector<ConsoleFont> fonts8, fonts16;
    bool second = false;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            second = true;
            continue;
        }
        ConsoleFont font;
        const char *error = load_font(argv[i], font);
        int32_t wanted = second ? 16 : 8;
        if (error == nullptr && font.height != wanted) error = "has the wrong height";
        if (error != nullptr) {
            // Only the first font of each size is required; fallbacks may be unusable.
            bool first = second ? fonts16.empty() : fonts8.empty();
            std::fprintf(stderr, "font_generator: %s %s\n", argv[i], error);
            if (first) return 1;
            continue;
        }
        (second ? fonts16 : fonts8).push_back(font);
    }
    uint32_t unicode[256];
    if (argc < 2 || fonts8.empty() || fonts16.empty()) {
        std::fprintf(stderr, "usage: font_generator OUT.cpp FONT8... -- FONT16...\n");
        return 1;
    }
    if (!pc_characters(unicode)) {
        std::fprintf(stderr, "font_generator: iconv cannot convert from CP437\n");
        return 1;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    if (out == nullptr) return 1;
    std::fprintf(
        out,
        "// Generated by font_generator from %s and %s.\n#include \"graphics/platform/font.h\"\n\n",
        fonts8[0].path.c_str(), fonts16[0].path.c_str());
    bool ok = write_table(out, "kFont8x8", 8, fonts8, fonts16, unicode) &&
              write_table(out, "kFont8x16", 16, fonts8, fonts16, unicode);
    ok = std::fclose(out) == 0 && ok;
    if (!ok) std::remove(argv[1]);
    return ok ? 0 : 1;
}
