// output_replacement.h: an output written under a new name beside it, put in place when complete
#pragma once

#include <cstdio>
#include <functional>
#include <string>

// A new file in the output's folder that takes the output's place, in one rename, only once it
// is complete, so that a reader sees the old output or the new one, never a part. Until
// commit() succeeds the destructor removes the new file and the old output stays as it was.
class OutputReplacement {
  public:
    OutputReplacement() = default;
    ~OutputReplacement();
    OutputReplacement(const OutputReplacement &) = delete;
    OutputReplacement &operator=(const OutputReplacement &) = delete;

    // Creates the new, empty file beside `path`. False with `error` set when it cannot (no such
    // folder, no permission, `path` a folder).
    bool begin(const std::string &path, std::string &error);
    // Name of the new file, for the writer to fill.
    const std::string &temporary() const { return temporary_; }
    // Syncs the new file to the disk, renames it onto the output and syncs the folder. False
    // with `error` set when any step fails; the new file is then removed.
    bool commit(std::string &error);

  private:
    std::string path_, temporary_;
};

// Writes a text output whole through a replacement: `write` fills the new file, which takes the
// output's place only when every byte reached it. False, with a message on standard error naming
// the output, when any step fails; the old output is then left as it was.
bool write_text_output(const std::string &path, const std::function<void(std::FILE *)> &write);
