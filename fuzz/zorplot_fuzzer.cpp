// zorplot_fuzzer.cpp: the whole frame sequence on the memory screen. The input's first byte
// gives the number of keys (up to the queue size), the next bytes pick them from the four
// command keys, and the rest is the result file; the keys after the script are ESC.
#include <cstddef>
#include <cstdint>

#include "display/zormain.h"
#include "fuzz/zorplot_runs.h"
#include "graphics/platform/keyboard.h"
#include "graphics/platform/platform.h"

namespace {
// RET, BS, ESC and "*" (print screen).
constexpr int16_t kCommandKeys[] = {13, 8, 27, '*'};
constexpr size_t kCommandKeyCount = sizeof kCommandKeys / sizeof kCommandKeys[0];

const uint8_t *script = nullptr;
size_t script_length = 0;

// The memory screen is chosen afresh before the run, so the keys are queued inside it.
void show_results() {
    for (size_t k = 0; k < script_length; ++k) {
        platform_queue_key(kCommandKeys[script[k] % kCommandKeyCount]);
    }
    zormain();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    script_length = data[0] % (kKeyQueueSize + 1);
    if (script_length > size - 1) script_length = size - 1;
    script = data + 1;
    const size_t skip = 1 + script_length;
    zorplot_in_process(data + skip, size - skip, show_results);
    return 0;
}
