// export_support.cpp: scratch files, result files and program runs for the rokaexport tests
#include "tests/export/export_support.h"

#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "tests/support/result_files.h"

void ExportTest::SetUp() {
    folder_ = std::make_unique<TempFolder>("rokaexport-test-");
    start_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_->path());
}

void ExportTest::TearDown() {
    std::filesystem::current_path(start_directory_);
}

RunResult run_command(const std::string &command) {
    const int status = std::system((command + " >run.out 2>run.err").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text("run.out"),
            file_text("run.err")};
}

void write_result_set(const std::string &path, const ResultSet &results) {
    ResultModel model;
    model.last_pass = results.last_pass;
    model.element_count = results.element_count;
    for (const ElementValues &element : results.elements) {
        model.elem_len.push_back(element.elem_len);
        model.norm_y.push_back(element.norm_y);
        model.norm_x.push_back(element.norm_x);
    }
    model.points = results.points;
    write_result_file(path, model);
}

ResultSet sample_results(int32_t elements, int32_t last_pass, bool assessed) {
    ResultSet results;
    results.last_pass = last_pass;
    results.element_count = elements;
    const double pi = std::acos(-1.0);
    const double step = 2.0 * pi / elements;
    for (int32_t i = 0; i < elements; ++i) {
        // Traversed with increasing bearings, normals away from the centre.
        const double bearing = (i + 0.5) * step;
        results.elements.push_back({static_cast<float>(4.0 * std::sin(0.5 * step)),
                                    static_cast<float>(std::cos(bearing)),
                                    static_cast<float>(std::sin(bearing))});
    }
    for (int32_t pass = 0; pass <= last_pass; ++pass) {
        for (int32_t i = 0; i < elements; ++i) {
            const ElementValues &e = results.elements[i];
            const float r = static_cast<float>(2.0 * std::cos(0.5 * step) + 0.5 * pass);
            const float k = static_cast<float>(pass * elements + i);
            const float ratio = assessed ? 0.5f + 0.25f * pass + 0.01f * i : 0.0f;
            const float angle = !assessed || ratio > 1.0f ? 0.0f : (i % 2 == 0 ? 90.0f : 30.0f);
            results.points.push_back({r * e.norm_x, r * e.norm_y, 20.0f - 0.1f * k,
                                      1.0f / 3.0f + 0.01f * k, 0.3f - 0.02f * k, -1e-3f * e.norm_x,
                                      -1e-3f * e.norm_y, ratio, angle});
        }
    }
    return results;
}

std::vector<std::map<std::string, std::string>> csv_rows(const std::string &text) {
    auto fields = [](const std::string &line) {
        std::vector<std::string> parts;
        std::stringstream in(line);
        std::string part;
        while (std::getline(in, part, ',')) parts.push_back(part);
        if (!line.empty() && line.back() == ',') parts.push_back("");
        return parts;
    };
    std::stringstream in(text);
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = fields(line);
    std::vector<std::map<std::string, std::string>> rows;
    while (std::getline(in, line)) {
        const std::vector<std::string> values = fields(line);
        EXPECT_EQ(values.size(), names.size()) << line;
        std::map<std::string, std::string> row;
        for (size_t i = 0; i < names.size() && i < values.size(); ++i) row[names[i]] = values[i];
        rows.push_back(row);
    }
    return rows;
}
