// pending_files.h: the new files not yet in place, removed when SIGINT, SIGTERM or SIGHUP ends
// the process
//
// Any thread may create and release them; the signal handler, on whichever thread it runs,
// removes every file still pending and then ends the process as the signal would have. A signal
// the process was started with ignored (nohup) stays ignored.
#pragma once

// How many new files may be pending at once.
constexpr int kMaxPendingFiles = 256;

// Creates a new file from `name`, a path ending in XXXXXX that mkstemp fills in, and registers
// it, with no moment at which an ending signal could leave it behind. Returns its descriptor
// and sets `*slot`; -1 with errno set when it cannot (EMFILE: kMaxPendingFiles are pending).
int pending_file_create(char *name, int *slot);

// Takes the file of `slot` out of the registry, once it is renamed into place or removed.
void pending_file_release(int slot);

// Removes every pending file and lets no new one be created: for a library that is about to end
// the process itself. Async-signal-safe, as the signal handler that calls it.
void pending_files_remove_all();
