// rename_signal.cpp: a fixture preloaded into a program run (LD_PRELOAD) that raises an ending
// signal as the program renames its new files into place, so that a test sends it at that moment
// and no other
//
// RENAME_SIGNAL is the signal's number; it is raised after every rename of a new file
// (NAME.new-XXXXXX) from the RENAME_SIGNAL_AFTER-th on (1 unless given), as a stream of signals
// would come from outside. The signal starts at its default action, as for a run from a terminal,
// whatever the test runner ignores.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>
#include <cstring>

namespace {
int signal_number() {
    const char *text = std::getenv("RENAME_SIGNAL");
    return text == nullptr ? 0 : std::atoi(text);
}

__attribute__((constructor)) void start_at_default_action() {
    if (signal_number() > 0) signal(signal_number(), SIG_DFL);
}
}  // namespace

extern "C" int rename(const char *from, const char *to) {
    using Rename = int (*)(const char *, const char *);
    static const Rename real = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
    static int renamed = 0;
    const int result = real(from, to);
    if (result != 0 || std::strstr(from, ".new-") == nullptr || signal_number() <= 0) return result;
    const char *after = std::getenv("RENAME_SIGNAL_AFTER");
    if (++renamed >= (after == nullptr ? 1 : std::atoi(after))) raise(signal_number());
    return result;
}
