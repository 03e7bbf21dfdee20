// files.h: temporary folders and whole-file reads and writes for the tests and measurements
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its content at the end.
class TempFolder {
  public:
    // The folder's name starts with `prefix`.
    explicit TempFolder(const std::string &prefix);
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::string &path() const { return path_; }
    // Path of `name` in the folder.
    std::string file(const std::string &name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> file_bytes(const std::string &path);
// The text of a file; empty when it cannot be read.
std::string file_text(const std::string &path);
void write_bytes(const std::string &path, const std::vector<uint8_t> &bytes);
// Writes `text` as the whole file and returns its path.
std::string write_text_file(const std::string &path, const std::string &text);
bool file_exists(const std::string &path);
// A prefix for a shell command that runs it as an unprivileged user when the tests run as the
// superuser, who may write any file; empty otherwise. The folders it uses must be open to all.
std::string unprivileged_command_prefix();
// A prefix for a shell command that runs it with every file it writes limited to `bytes`
// (prlimit), and SIGXFSZ at its default action, as from a terminal: a program that does not
// ignore it is ended by it (this process's own disposition is set to the default for that).
std::string file_size_limit_prefix(long bytes);
// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string &text);
