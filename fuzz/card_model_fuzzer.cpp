// card_model_fuzzer.cpp: any bytes as a card model for the modern path's reader, which returns
// instead of stopping: an accepted model is consistent and finite, a refused one is one line
// naming the file, and a second reading of the same file gives the same result
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "analysis/card_model.h"
#include "fuzz/in_process.h"

namespace {
// Far beyond roka's 50 elements, small enough that every input reads in a moment.
constexpr int32_t kCapacity = 5000;

void check(bool holds, const char *what) {
    if (!holds) fuzz_failure(what);
}

void check_model(const CardModel &m) {
    const size_t count = m.start_x.size();
    check(count <= kCapacity, "more elements than the capacity");
    check(m.start_y.size() == count && m.end_x.size() == count && m.end_y.size() == count &&
              m.element_segment.size() == count,
          "element arrays of different lengths");
    int64_t counted = 0;
    for (const CardSegment &s : m.segments) counted += s.count;
    check(counted == static_cast<int64_t>(count), "segment counts differ from the elements");
    for (size_t i = 0; i < count; ++i) {
        check(std::isfinite(m.start_x[i]) && std::isfinite(m.start_y[i]) &&
                  std::isfinite(m.end_x[i]) && std::isfinite(m.end_y[i]),
              "an accepted element end is not finite");
        check(m.element_segment[i] >= 1 &&
                  m.element_segment[i] <= static_cast<int32_t>(m.segments.size()) &&
                  (i == 0 || m.element_segment[i] >= m.element_segment[i - 1]),
              "an element's segment number out of order");
    }
    for (const AppliedStress &a : m.applied_stresses) {
        check(a.last < a.first || (a.first >= 1 && a.last <= static_cast<int32_t>(count)),
              "an applied stress outside the elements");
    }
}

std::string outcome(const Status &status, const CardModel &m) {
    if (!status.ok()) return status.message();
    std::string text = m.title + "\n";
    for (size_t i = 0; i < m.start_x.size(); ++i) {
        text += std::to_string(m.start_x[i]) + " " + std::to_string(m.end_y[i]) + "\n";
    }
    return text + std::to_string(m.applied_stresses.size());
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    in_process_start();
    write_scratch_file("m.dat", data, size);
    const std::string path = scratch_path("m.dat");
    CardModel model;
    const Status status = read_card_model(path, kCapacity, &model);
    if (status.ok()) {
        check_model(model);
    } else {
        const std::string &message = status.message();
        check(message.compare(0, path.size() + 1, path + ":") == 0,
              "a refusal that does not open with the file's name");
        check(message.find('\n') == std::string::npos, "a refusal of more than one line");
    }
    CardModel again;
    const Status second = read_card_model(path, kCapacity, &again);
    check(outcome(second, again) == outcome(status, model), "a second reading differs");
    return 0;
}
