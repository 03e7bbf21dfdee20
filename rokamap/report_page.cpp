// report_page.cpp: the report page, NAME.report.html
#include "rokamap/report_page.h"

#include <cctype>

#include "rokamap/report_assets.h"
#include "rokamap/report_data.h"

namespace {
// True when `text` at `at` begins with `word`, letters in any case.
bool starts_with_any_case(const std::string &text, size_t at, const char *word) {
    for (size_t k = 0; word[k] != '\0'; ++k) {
        if (at + k >= text.size() ||
            std::tolower(static_cast<unsigned char>(text[at + k])) != word[k]) {
            return false;
        }
    }
    return true;
}
}  // namespace

std::string inline_script(const std::string &script) {
    std::string safe;
    safe.reserve(script.size());
    for (size_t k = 0; k < script.size(); ++k) {
        safe += script[k];
        if (script[k] != '<') continue;
        if (starts_with_any_case(script, k, "</script") ||
            starts_with_any_case(script, k, "<!--")) {
            safe += '\\';
        }
    }
    return safe;
}

Status write_report_page(std::FILE *file, const RockSolution &solution, const MapGrid &grid,
                         const MapField &field, const FigureSettings &settings,
                         const std::vector<QueryLineValues> &lines) {
    std::string data;
    const Status built = report_json(solution, grid, field, settings, lines, &data);
    if (!built.ok()) return built;
    std::string page =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        // The script names the page after the model's title, as text.
        "<title>rokamap report</title>\n<style>\n";
    page.append(page_style());
    page += "</style>\n<script id=\"report-data\" type=\"application/json\">";
    page += data;
    page += "</script>\n<script>\n";
    page += inline_script(std::string(plotly_script()));
    page +=
        "\n</script>\n</head>\n<body>\n<noscript>This page needs JavaScript.</noscript>\n"
        "<script>\n";
    page += inline_script(std::string(page_script()));
    page += "\n</script>\n</body>\n</html>\n";
    std::fwrite(page.data(), 1, page.size(), file);
    return Status();
}
