// export_support.cpp: scratch files, result files and program runs for the rokaexport tests
#include "tests/export/export_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/result_records.h"

void ExportTest::SetUp() {
    char pattern[] = "/tmp/rokaexport-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    directory_ = pattern;
    start_directory_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
}

void ExportTest::TearDown() {
    std::filesystem::current_path(start_directory_);
    std::filesystem::remove_all(directory_);
}

std::string file_text(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_text(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

RunResult run_command(const std::string &command) {
    const int status = std::system((command + " >run.out 2>run.err").c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text("run.out"),
            file_text("run.err")};
}

void write_result_set(const std::string &path, const ResultSet &results) {
    std::FILE *file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    RecordWriter writer{};
    framing_start_file(writer, file);
    put_run_header(writer, {results.last_pass, results.element_count});
    for (const ElementValues &element : results.elements) put_element(writer, element);
    record_finish(writer);
    // Point records of the elements held, whatever the header says.
    const size_t count = results.elements.size();
    for (size_t first = 0; first < results.points.size(); first += count) {
        for (size_t i = first; i < first + count; ++i) put_point(writer, results.points[i]);
        record_finish(writer);
    }
    framing_finish_file(writer);
    EXPECT_FALSE(writer.failed);
    std::fclose(file);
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
