// output_file.h: replacing an output file whole, or writing to standard output
#pragma once

#include <string>

// Writes `text` to a new file beside `path` and renames it onto `path`, so a reader sees the
// old file or the new one, never a part. On failure returns false with `error` set and leaves
// no new file behind; an existing file at `path` is then unchanged.
bool replace_file(const std::string &path, const std::string &text, std::string &error);
// Writes `text` to standard output; false with `error` set when the write fails.
bool write_standard_output(const std::string &text, std::string &error);
// True when `a` and `b` name the same existing file (through links or other spellings).
bool same_file(const std::string &a, const std::string &b);
