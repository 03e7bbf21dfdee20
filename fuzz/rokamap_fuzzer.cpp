// rokamap_fuzzer.cpp: command lines of rokamap built from the input's bytes (window, grid,
// quantity, levels, formats, crosses, query lines) on a 20-element circle; no run may crash,
// pass the grid's limit of points along a side, or write a NaN or an infinity into its tables
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/in_process.h"
#include "rocklib/map_limits.h"
#include "rokamap/map_options.h"
#include "rokamap/map_run.h"

namespace {
constexpr const char *kCircle = "circle.dat";
// Example 1's circle in 20 elements, with a strength criterion.
constexpr const char *kCircleModel =
    "'CIRCLE OF 20 ELEMENTS'\n"
    "1 2 0 0 20 4   1.0 20000. 0.25 100. 10. 1.\n"
    "10. 20.\n"
    "10  0. 0.   0. 180.  5. 1. 0.\n"
    "10  0. 0. 180. 360.  5. 1. 0.\n"
    "0 0 0. 0.\n";

// Numbers that reach the edges of the options: signs, zero, tiny and huge extents.
const double kNumbers[] = {-1e308,  -1e30, -1e6,   -100.0, -20.0, -5.0, -1.0, -1e-3,
                           -1e-300, 0.0,   1e-300, 1e-6,   1e-3,  0.5,  1.0,  2.0,
                           5.0,     20.0,  100.0,  1e6,    1e30,  1e308};

std::string number(FuzzedDataProvider &bytes) {
    char text[40];
    const double value = bytes.ConsumeBool() ? bytes.PickValueInArray(kNumbers)
                                             : bytes.ConsumeFloatingPointInRange(-50.0, 50.0);
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string numbers(FuzzedDataProvider &bytes, size_t count) {
    std::string text;
    for (size_t n = 0; n < count; ++n) text += (n > 0 ? "," : "") + number(bytes);
    return text;
}

// Small grids, so that each input runs in a moment; now and then a side at or past the limits,
// which rokamap must refuse or take. A valid side of near 1,000 would take longer than the
// fuzzer's time-out under the sanitizers (the grid limit itself is tested in tests/map).
std::string grid_side(FuzzedDataProvider &bytes) {
    constexpr int32_t kEdges[] = {-1, 0, 1, 2, kMaxGridSide + 1};
    if (bytes.ConsumeIntegralInRange<int32_t>(0, 15) == 0) {
        return std::to_string(kEdges[bytes.ConsumeIntegralInRange<size_t>(0, 4)]);
    }
    return std::to_string(bytes.ConsumeIntegralInRange<int32_t>(1, 48));
}

std::vector<std::string> command_line(FuzzedDataProvider &bytes) {
    std::vector<std::string> words = {"rokamap", kCircle, "--prefix", "out", "--threads", "2"};
    const auto add = [&words](const char *option, const std::string &value) {
        words.push_back(option);
        words.push_back(value);
    };
    if (bytes.ConsumeBool()) add("--window", numbers(bytes, 4));
    // Always a grid of the bytes' choosing: rokamap's default of 200 is slow under the sanitizers.
    add("--grid",
        bytes.ConsumeBool() ? grid_side(bytes) : grid_side(bytes) + "x" + grid_side(bytes));
    static const char *const kQuantities[] = {"strength", "sigma1", "sigma3", "displacement"};
    if (bytes.ConsumeBool()) add("--quantity", bytes.PickValueInArray(kQuantities));
    if (bytes.ConsumeBool()) add("--levels", numbers(bytes, bytes.ConsumeIntegralInRange(1, 5)));
    // The map's CSV always, so that its values can be judged; the others as the bytes choose.
    std::string formats = "csv";
    for (const char *format : {"png", "svg", "pdf", "vti"}) {
        if (bytes.ConsumeIntegralInRange(0, 3) == 0) formats += std::string(",") + format;
    }
    add("--formats", formats);
    if (bytes.ConsumeBool()) {
        add("--crosses", std::to_string(bytes.ConsumeIntegralInRange(-1, kMaxGridSide + 1)));
    }
    for (int32_t n = bytes.ConsumeIntegralInRange(0, 2); n > 0; --n) {
        std::string line = numbers(bytes, 4);
        if (bytes.ConsumeBool()) {
            line += "," + std::to_string(bytes.ConsumeIntegralInRange(-1, 300));
        }
        add("--line", line);
    }
    return words;
}

std::string file_text(const char *name) {
    std::ifstream file(scratch_path(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

bool has_non_finite(std::string text) {
    for (char &c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text.find("nan") != std::string::npos || text.find("inf") != std::string::npos;
}

// The map's table: finite values, and no more than the limit of distinct x and y.
void check_map_csv() {
    std::stringstream csv(file_text("out.map.csv"));
    std::string line;
    std::getline(csv, line);
    std::set<std::string> xs, ys;
    while (std::getline(csv, line)) {
        if (has_non_finite(line)) fuzz_failure("the map's table holds a NaN or an infinity");
        const size_t comma = line.find(',');
        xs.insert(line.substr(0, comma));
        ys.insert(line.substr(comma + 1, line.find(',', comma + 1) - comma - 1));
        if (xs.size() > static_cast<size_t>(kMaxGridSide) ||
            ys.size() > static_cast<size_t>(kMaxGridSide)) {
            fuzz_failure("the map's grid passes the limit along a side");
        }
    }
}

}  // namespace

// The third-party leaks of scripts/leak-suppressions.txt that the figures reach: fontconfig keeps
// its configuration for the process's life, and libltdl its list of PLplot's loaded drivers.
extern "C" const char *__lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libltdl.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    in_process_start();
    clear_scratch_folder();
    write_scratch_file(kCircle, reinterpret_cast<const uint8_t *>(kCircleModel),
                       std::char_traits<char>::length(kCircleModel));
    FuzzedDataProvider bytes(data, size);
    std::vector<std::string> words = command_line(bytes);
    std::vector<char *> argv;
    for (std::string &word : words) argv.push_back(word.data());
    MapOptions options;
    // The command line names the model relative to the scratch folder.
    const std::string model = scratch_path(kCircle);
    argv[1] = const_cast<char *>(model.c_str());
    const int parsed = parse_map_options(static_cast<int>(argv.size()), argv.data(), options);
    if (parsed >= 0) return 0;
    // Every fault of the run, the card reader's too, comes back as its exit status.
    enter_scratch_folder();
    const int status = run_map(options);
    leave_scratch_folder();
    // 1: the model or a computation refused; 2: an option the model makes impossible (a window
    // too wide for it, a line named as the project's).
    if (status < 0 || status > 2) fuzz_failure("a map run ended with an unknown status");
    const std::vector<std::string> left = scratch_files();
    for (const std::string &name : left) {
        if (name.find(".csv") != std::string::npos && has_non_finite(file_text(name.c_str()))) {
            fuzz_failure("a table holds a NaN or an infinity");
        }
    }
    if (status == 0) check_map_csv();
    return 0;
}
