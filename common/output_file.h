// output_file.h: an output of the modern programs, replaced whole (common/file_replacement.h)
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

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
    // The name of the file the bytes go to, to read back what a library wrote.
    std::string writing_name() const;
    // A stream of its own onto the output, for a library that writes and closes it itself
    // (PLplot); null, with errno set, when none can be had.
    std::FILE *library_stream() const;
    // True when the output is a device, a pipe or an open descriptor, written as it goes rather
    // than replaced.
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

// Makes room for `count` outputs open at once, a descriptor each beside those the process keeps
// (libraries, fonts, standard streams): raises the soft limit of open files when it is short;
// refuses, saying why, when the hard limit is.
Status make_room_for_outputs(size_t count);

// Puts every file in place, one after another, with SIGINT, SIGTERM, SIGHUP and SIGPIPE held back from
// the first rename to the last: such a signal ends the run only once all are in place, so that
// the outputs are all the old ones or all the new ones. Stops at the first failure.
Status commit_together(std::vector<OutputFile> &files);

// Refuses an output that is `input` itself (also through a link): "OUTPUT is INPUT_ROLE INPUT".
Status refuse_input_as_output(const std::string &output, const std::string &input,
                              const std::string &input_role);
