// text_blocks.cpp: a long text output formatted in blocks on several threads, written in order
#include "rokamap/text_blocks.h"

#include <algorithm>
#include <vector>

#include "engine/parallel_for.h"

Status write_text_blocks(std::FILE *file, size_t count, size_t block, int32_t threads,
                         const BlockFormat &format) {
    const size_t blocks = (count + block - 1) / block;
    const int32_t workers = solver_threads(threads, static_cast<int64_t>(blocks));
    // Enough blocks in flight to keep every thread busy while the last ones finish.
    std::vector<std::string> texts(std::min<size_t>(blocks, 4 * static_cast<size_t>(workers)));
    std::vector<std::string> faults(texts.size());
    for (size_t first = 0; first < blocks; first += texts.size()) {
        const size_t batch = std::min(texts.size(), blocks - first);
        parallel_for(static_cast<int64_t>(batch), workers, [&](int64_t n) {
            const size_t begin = (first + n) * block;
            texts[n].clear();
            faults[n].clear();
            format(begin, std::min(count, begin + block), texts[n], faults[n]);
        });
        for (size_t n = 0; n < batch; ++n) {
            if (!faults[n].empty()) return Status::error(faults[n]);
            std::fwrite(texts[n].data(), 1, texts[n].size(), file);
        }
    }
    return Status();
}
