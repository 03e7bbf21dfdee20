// text_blocks.h: a long text output formatted in blocks on several threads, written in order
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "common/status.h"

// Appends the text of items [begin, end) to `text`; called from several threads at once, so it
// may only read what they share. An item that cannot be written (a value that is not finite)
// sets `fault`, a description of it, once.
using BlockFormat =
    std::function<void(size_t begin, size_t end, std::string &text, std::string &fault)>;

// Writes the text of items 0 .. count-1 to `file` in their order, each block of `block` (> 0) items
// formatted by `format` into its own buffer on `threads` threads (0: every core) and written
// with one call. A few blocks a thread are held at a time, not the whole text, and the bytes are
// the same at any thread count and block size. The first fault, in the items' order, ends the
// writing as the error.
Status write_text_blocks(std::FILE *file, size_t count, size_t block, int32_t threads,
                         const BlockFormat &format);
