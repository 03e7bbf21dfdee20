// output_file.h: an output of the modern programs, replaced whole (common/file_replacement.h)
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "common/file_replacement.h"
#include "common/status.h"

// Until commit() succeeds, the destructor removes the new file and the old output stays as it
// was; so a program that writes several outputs opens, fills and finishes them all, then commits
// them.
class OutputFile {
  public:
    OutputFile();
    ~OutputFile();
    OutputFile(OutputFile &&other) noexcept;
    OutputFile &operator=(OutputFile &&other) noexcept;
    OutputFile(const OutputFile &) = delete;
    OutputFile &operator=(const OutputFile &) = delete;

    // Opens the new file of the output `path` (or `path` itself when it is a device or a pipe).
    Status open(const std::string &path);
    // The output's name as given, for messages.
    const std::string &path() const { return path_; }
    // Where the bytes go; null unless open.
    std::FILE *stream() const { return state_->file; }
    // The name of the file the bytes go to, for a library that opens it itself (PLplot).
    std::string writing_name() const;
    // True when the output is a device or a pipe, written as it goes rather than replaced.
    bool writes_directly() const { return state_->temporary[0] == '\0'; }
    // Flushes, syncs and closes the complete file, not yet in place.
    Status finish();
    // Finishes the file and puts it in place; an error names the output and the reason.
    Status commit();

  private:
    std::string path_;
    // On the heap: two paths long, and moved with the object.
    std::unique_ptr<FileReplacement> state_;
};

// Refuses an output that is `input` itself (also through a link): "OUTPUT is INPUT_ROLE INPUT".
Status refuse_input_as_output(const std::string &output, const std::string &input,
                              const std::string &input_role);
