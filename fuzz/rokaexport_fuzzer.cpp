// rokaexport_fuzzer.cpp: any bytes as a result file through every writer of rokaexport; each
// run ends with status 0 and the whole output, or status 1, one message line and no output
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/in_process.h"
#include "rokaexport/export_command.h"
#include "rokaexport/export_formats.h"
#include "rokaexport/result_loading.h"

namespace {
constexpr const char *kResult = "r.res";
constexpr const char *kMessages = "messages.txt";

std::string file_text(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// rokaexport's run with `words` after the program name, its standard error in kMessages.
int run_with_messages(std::vector<std::string> words) {
    words.insert(words.begin(), "rokaexport");
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    const int kept = dup(STDERR_FILENO);
    const int messages = open(scratch_path(kMessages).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (kept < 0 || messages < 0 || dup2(messages, STDERR_FILENO) < 0) {
        fuzz_failure("cannot catch standard error");
    }
    close(messages);
    const int status = run_export(static_cast<int>(argv.size()), argv.data());
    if (dup2(kept, STDERR_FILENO) < 0) fuzz_failure("cannot give standard error back");
    close(kept);
    return status;
}

struct Writer {
    const char *output;
    bool elements;
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    in_process_start();
    clear_scratch_folder();
    write_scratch_file(kResult, data, size);
    const std::string result = scratch_path(kResult);
    ResultSet results;
    std::string error;
    const bool readable = load_results(result, results, error);
    for (const Writer &w :
         {Writer{"out.csv", false}, Writer{"out.csv", true}, Writer{"out.json", false},
          Writer{"out.vtk", false}, Writer{"out.vtp", false}}) {
        const std::string output = scratch_path(w.output);
        std::vector<std::string> words = {result, "-o", output};
        if (w.elements) words.push_back("--elements");
        const int status = run_with_messages(words);
        const std::string messages = file_text(scratch_path(kMessages));
        std::remove(scratch_path(kMessages).c_str());
        const std::vector<std::string> left = scratch_files();
        if (status == 0) {
            if (!readable) fuzz_failure("a refused result file was exported");
            if (!messages.empty()) fuzz_failure("an export that ended well wrote a message");
            if (left != std::vector<std::string>{w.output, kResult}) {  // sorted
                fuzz_failure("an export left other files than its output");
            }
            // The output holds the writer's whole text, no more and no less.
            const std::string text =
                output.find(".json") != std::string::npos  ? json_text(results)
                : output.find(".vtk") != std::string::npos ? vtk_legacy_text(results)
                : output.find(".vtp") != std::string::npos
                    ? vtk_xml_text(results)
                    : csv_text(w.elements ? element_table(results, true) : point_table(results));
            if (file_text(output) != text)
                fuzz_failure("the output is not the writer's whole text");
            std::remove(output.c_str());
        } else {
            if (status != 1) fuzz_failure("an export ended with a status other than 0 or 1");
            if (readable) fuzz_failure("a readable result file was refused");
            if (messages.rfind("rokaexport: ", 0) != 0 || messages.back() != '\n' ||
                messages.find('\n') != messages.size() - 1) {
                fuzz_failure("a refusal is not one message line");
            }
            if (left != std::vector<std::string>{kResult}) fuzz_failure("a refusal left a file");
        }
    }
    return 0;
}
