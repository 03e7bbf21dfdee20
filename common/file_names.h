// file_names.h: the file-name dialogue shared by every file opening of a run
#pragma once

#include <cstdint>
#include <cstdio>

// Capacity of the shared name buffer, and so the longest name or reply kept.
constexpr int32_t kNameBufferSize = 80;
// The notice written when no name is found where one is needed.
constexpr const char *kNameMissingNotice = "File name missing or blank - Please enter name";
// The notice for a reply longer than the name buffer, which is refused as a whole.
constexpr const char *kNameTooLongNotice =
    "File name too long - Please enter at most 80 characters";
// Most characters of one reply, as of one line of the model file: beyond it the reply is no name
// of any length, and a stream without line ends (/dev/zero) is not read for ever.
constexpr int32_t kReplyLimit = 10000;
// The notice, in place of the one above, when the command line was too long to be taken.
constexpr const char *kCommandLineIgnoredNotice = "Command line longer than 79 characters ignored";

// Keeps the command-line text after the program name (the words joined by one blank) for the
// first name that is needed. Text longer than 79 characters is ignored.
void file_names_from_command_line(int argc, char **argv);
// Replies are read from `input` (standard input unless a test says otherwise).
void file_names_set_input(std::FILE *input);
// Puts the dialogue back to its state at program start.
void file_names_reset();
// The next file name for `unit`, from the buffer or, when it has none, from the prompt
// "UNIT n? ". `name` receives at most 80 characters and a terminating NUL.
void next_file_name(int32_t unit, char name[kNameBufferSize + 1]);
