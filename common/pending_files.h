// pending_files.h: the new files not yet in place, removed when SIGINT, SIGTERM, SIGHUP or SIGPIPE ends
// the process
//
// Any thread may create and release them, any number of them; the signal handler, on whichever
// thread it runs, removes every file still pending and then ends the process as the signal would
// have. A signal the process was started with ignored (nohup) stays ignored.
#pragma once

// Creates a new file from `name`, a path ending in XXXXXX that mkstemp fills in, and registers
// it, with no moment at which an ending signal could leave it behind. Returns its descriptor
// and sets `*slot`; -1 with errno set when it cannot.
int pending_file_create(char *name, int *slot);

// Takes the file of `slot` out of the registry, once it is renamed into place or removed.
void pending_file_release(int slot);

// From here to pending_files_commit_end an ending signal is held back instead of removing the
// pending files, so that outputs being renamed into place one after another all get there;
// the end then acts on it. Not nested.
void pending_files_commit_begin();
// Ends what pending_files_commit_begin began; when an ending signal came meanwhile, removes
// the files still pending and ends the process as that signal would have.
void pending_files_commit_end();

// Ignores SIGXFSZ, so that a write beyond the file size limit (ulimit -f) fails with EFBIG and
// is reported as any failed write is, with the new files removed, instead of ending the process
// and leaving them behind. Every program calls it first.
void ignore_file_size_signal();

// Removes every pending file and lets no new one be created: for a library that is about to end
// the process itself. Async-signal-safe, as the signal handler that calls it.
void pending_files_remove_all();
