// zorplot_fuzzer.cpp: the whole frame sequence on the memory screen. The input's first byte
// gives the number of keys (0 to 255), the next bytes pick them from the four command keys,
// and the rest is the result file; the keys after the script are ESC. Print
// screens after the first two are left out: each writes a PNG file, which took most of the
// time of a run and tells nothing new.
#include <cstddef>
#include <cstdint>

#include "display/zormain.h"
#include "fuzz/in_process.h"
#include "fuzz/zorplot_runs.h"
#include "graphics/platform/key_codes.h"
#include "graphics/platform/platform.h"

namespace {
constexpr int16_t kCommandKeys[] = {kCharReturn, kCharBackspace, kCharEscape, kCharStar};
constexpr size_t kCommandKeyCount = sizeof kCommandKeys / sizeof kCommandKeys[0];
constexpr int32_t kMostPrints = 2;

const uint8_t *script = nullptr;
size_t script_length = 0;

// The memory screen is chosen afresh before the run, so the keys are queued inside it.
void show_results() {
    int32_t prints = 0;
    for (size_t k = 0; k < script_length; ++k) {
        const int16_t key = kCommandKeys[script[k] % kCommandKeyCount];
        if (key == kCharStar && ++prints > kMostPrints) continue;
        platform_queue_key(key);
    }
    zormain();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    script_length = data[0] < size - 1 ? data[0] : size - 1;
    script = data + 1;
    const size_t skip = 1 + script_length;
    // Every end, the loader's refusals included, leaves the text screen.
    zorplot_in_process(data + skip, size - skip, show_results);
    if (screen_mode() != 3) fuzz_failure("zorplot ended outside the text mode");
    return 0;
}
