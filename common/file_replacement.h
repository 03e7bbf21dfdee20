// file_replacement.h: an output is put in place only when it is complete, by every program
//
// The bytes go into a new file NAME.new-XXXXXX in the output's folder; only when it is
// complete, flushed and synced does it take the output's place, in one rename, and the folder
// is synced. On an error, or when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends the process, the new file is
// removed and the old output stays as it was. A symbolic link keeps pointing where it did: its
// target is replaced. A name of one of the process's own open descriptors (/dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N, or a link to one) is written through that descriptor
// as it was opened, so that a shell's `>>` keeps appending. An output that is a device or a pipe
// (not a regular file) is written directly, as it cannot be replaced. An existing output the
// user may not write is refused.
//
// Plain procedures over storage the caller owns (roka keeps a static one); the modern programs
// use them through OutputFile (common/output_file.h).
#pragma once

#include <limits.h>

#include <cstdio>

// One output being written.
struct FileReplacement {
    // The file the output's name stands for once symbolic links are followed.
    char target[PATH_MAX];
    // The new file in the target's folder; empty when the output is written directly or when
    // nothing is pending.
    char temporary[PATH_MAX];
    // The new file's place in the registry of pending files; -1 when none.
    int slot;
    // Where the bytes go: the new file, or the output itself; null once closed.
    std::FILE *file;
    // The descriptor under `file` (the new file's, or one onto the output itself); -1 when
    // there is none.
    int descriptor;
    // The errno of the first write or step that failed: the stream keeps no reason, and a later
    // step fails too. 0 when none did.
    int error;
};

// Follows the links of `name`, refuses an existing output the user may not write and opens
// `r->file`. Null on success, else the reason, for a message naming `name`.
const char *file_replacement_open(FileReplacement *r, const char *name);

// A second stream onto the output, for a library that writes and closes a stream itself
// (PLplot): its bytes go where the output's do, a failed write is kept as the output's, and
// closing it leaves the output open. Null, with errno set, when it cannot be had.
std::FILE *file_replacement_library_stream(FileReplacement *r);

// Flushes, syncs and closes the file: every step that can fail but the rename, so that a program
// with several outputs finishes them all before it puts any in place. Null on success (also when
// already closed), else the reason; the new file is then removed.
const char *file_replacement_finish(FileReplacement *r);

// Finishes the file and renames it onto the target; then syncs the folder. Null on success,
// else the reason; the new file is then removed and the output stays as it was.
const char *file_replacement_commit(FileReplacement *r);

// Closes the file and removes the new file, leaving the output as it was; safe to call twice.
void file_replacement_abandon(FileReplacement *r);

// True when `a` and `b` name the same existing file, through links or other spellings.
bool same_file(const char *a, const char *b);

// The folder holding `path`, its final slash included ("." for a bare name), into `folder` of
// PATH_MAX characters.
void file_folder(const char *path, char *folder);
