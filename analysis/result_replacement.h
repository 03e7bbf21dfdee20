// result_replacement.h: the result file is put in place only when it is complete
//
// The records go into a new file in the result file's folder; only when its end marker is
// written, flushed and synced does it take the place of the old file, in one rename. On an
// error or on SIGINT, SIGTERM or SIGHUP the new file is removed and the old one stays as it
// was. A symbolic link keeps pointing where it did: its target is replaced. A result name
// that is a device or a pipe (not a regular file) is written directly, as it cannot be
// replaced.
#pragma once

#include <cstdio>

// Opens the file the records go to for the result file `name`; refuses, with the error
// report, a result file the user may not write.
std::FILE *replacement_open(const char *name);
// Syncs and closes the complete file and puts it in place of the result file.
void replacement_commit();
// Closes the file and removes it, leaving the result file as it was; for the error report.
void replacement_abandon();
