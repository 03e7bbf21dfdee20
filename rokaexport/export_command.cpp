// export_command.cpp: the rokaexport command line and its run
#include "rokaexport/export_command.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "common/output_file.h"
#include "common/version.h"
#include "rokaexport/export_formats.h"
#include "rokaexport/result_loading.h"

namespace {
constexpr int kFailureStatus = 1;

const std::map<std::string, ExportFormat> kFormatNames = {{"csv", ExportFormat::kCsv},
                                                          {"json", ExportFormat::kJson},
                                                          {"vtk", ExportFormat::kVtkLegacy},
                                                          {"vtp", ExportFormat::kVtkXml}};

// The output name that stands for standard output, as no -o does.
constexpr const char *kStandardOutput = "-";

struct Options {
    std::string result;
    std::string output;
    std::string format;
    bool elements = false;
};

int fail(const std::string &what) {
    std::fprintf(stderr, "rokaexport: %s\n", what.c_str());
    return kFailureStatus;
}

int fail(const std::string &file, const std::string &what) {
    return fail(file + ": " + what);
}

// The format named by --format, else by the output's extension, else CSV.
bool choose_format(const Options &options, ExportFormat &format, std::string &error) {
    std::string name = options.format;
    if (name.empty() && !options.output.empty() && options.output != kStandardOutput) {
        const size_t dot = options.output.find_last_of('.');
        const size_t slash = options.output.find_last_of('/');
        if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
            error =
                options.output +
                ": no extension to choose the format by (.csv, .json, .vtk, .vtp): use --format";
            return false;
        }
        name = options.output.substr(dot + 1);
        for (char &c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (kFormatNames.count(name) == 0) {
            error = options.output + ": unknown extension (.csv, .json, .vtk, .vtp): use --format";
            return false;
        }
    }
    format = name.empty() ? ExportFormat::kCsv : kFormatNames.at(name);
    if (options.elements && format != ExportFormat::kCsv) {
        error = "--elements is a CSV table; JSON and VTK always hold the elements";
        return false;
    }
    return true;
}

std::string output_text(const ResultSet &results, ExportFormat format, bool elements) {
    switch (format) {
        case ExportFormat::kJson:
            return json_text(results);
        case ExportFormat::kVtkLegacy:
            return vtk_legacy_text(results);
        case ExportFormat::kVtkXml:
            return vtk_xml_text(results);
        case ExportFormat::kCsv:
            break;
    }
    return csv_text(elements ? element_table(results, true) : point_table(results));
}

Status write_standard_output(const std::string &text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return Status::error(std::string("standard output: cannot write: ") + std::strerror(errno));
    }
    return Status();
}

Status write_output_file(const std::string &path, const std::string &text) {
    OutputFile output;
    const Status opened = output.open(path);
    if (!opened.ok()) return opened;
    std::fwrite(text.data(), 1, text.size(), output.stream());
    return output.commit();
}
}  // namespace

int run_export(int argc, char **argv) {
    CLI::App app{
        "Writes the values of a roka result file as CSV (to standard output by default), "
        "JSON or VTK (.vtk, .vtp).",
        "rokaexport"};
    Options options;
    app.add_option("RESULT", options.result, "result file written by roka")->required();
    app.add_option("-o,--output", options.output,
                   "output file, replaced whole; its extension chooses the format (-: "
                   "standard output)");
    std::vector<std::string> names;
    for (const auto &entry : kFormatNames) names.push_back(entry.first);
    app.add_option("--format", options.format, "output format")->check(CLI::IsMember(names));
    app.add_flag("--elements", options.elements,
                 "CSV of the elements (midpoint, ends, length, normal, pass-0 values) instead "
                 "of the points");
    app.set_version_flag("--version", std::string("rokaexport ") + kPackageVersion);
    CLI11_PARSE(app, argc, argv);

    ExportFormat format;
    std::string error;
    if (!choose_format(options, format, error)) return fail(error);
    const bool to_standard_output = options.output.empty() || options.output == kStandardOutput;
    if (!to_standard_output) {
        const Status refused =
            refuse_input_as_output(options.output, options.result, "the result file");
        if (!refused.ok()) return fail(refused.message());
    }
    ResultSet results;
    if (!load_results(options.result, results, error)) return fail(options.result, error);
    // Every format writes the values of these two tables.
    for (const Table &table : {point_table(results), element_table(results, true)}) {
        const Status finite = non_finite_cell(table);
        if (!finite.ok()) return fail(options.result, finite.message() + "; nothing is written");
    }
    const std::string text = output_text(results, format, options.elements);
    const Status written =
        to_standard_output ? write_standard_output(text) : write_output_file(options.output, text);
    return written.ok() ? 0 : fail(written.message());
}
