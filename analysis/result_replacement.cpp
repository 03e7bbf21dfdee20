// result_replacement.cpp: the result file is put in place only when it is complete
#include "analysis/result_replacement.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "common/error_report.h"

namespace {
// Symbolic links followed before the name is refused, as the system itself does.
constexpr int kMaxLinks = 40;
// The signals that end a run from the terminal or the session; each removes the new file.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The result file being written.
struct Replacement {
    // The name the user gave, for messages.
    const char *name;
    // The file the name stands for once symbolic links are followed.
    char target[PATH_MAX];
    // The new file in the target's folder; empty when there is none to remove.
    char temporary[PATH_MAX];
    // Where the records go: the new file, or the result file itself when it is no regular file.
    std::FILE *file;
};

Replacement replacement;

[[noreturn]] void refuse(ErrorCode code, const char *error_class, const char *detail) {
    stop_on_file_error(code, error_class, replacement.name, detail);
}

// Length of the folder part of `path`, its final slash included; 0 for a bare name.
size_t folder_length(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// Follows symbolic links from `name` to the file they end at, which need not exist.
void find_target(const char *name) {
    if (std::strlen(name) >= sizeof replacement.target) refuse(kErrorOpen, "Open", "name too long");
    std::strcpy(replacement.target, name);
    for (int links = 0;; ++links) {
        struct stat info;
        if (lstat(replacement.target, &info) != 0 || !S_ISLNK(info.st_mode)) return;
        if (links == kMaxLinks) refuse(kErrorOpen, "Open", std::strerror(ELOOP));
        char link[PATH_MAX];
        const ssize_t length = readlink(replacement.target, link, sizeof link - 1);
        if (length < 0) refuse(kErrorOpen, "Open", std::strerror(errno));
        link[length] = '\0';
        // A relative link is relative to the folder holding it.
        const size_t folder = link[0] == '/' ? 0 : folder_length(replacement.target);
        if (folder + static_cast<size_t>(length) >= sizeof replacement.target) {
            refuse(kErrorOpen, "Open", std::strerror(ENAMETOOLONG));
        }
        std::memcpy(replacement.target + folder, link, static_cast<size_t>(length) + 1);
    }
}

void remove_temporary() {
    if (replacement.temporary[0] != '\0') unlink(replacement.temporary);
    replacement.temporary[0] = '\0';
}

// Only async-signal-safe calls: remove the new file, then end as the signal would have.
void on_ending_signal(int signal_number) {
    if (replacement.temporary[0] != '\0') unlink(replacement.temporary);
    std::signal(signal_number, SIG_DFL);
    raise(signal_number);
}

// A signal the run was started with ignored (nohup) stays ignored.
void catch_ending_signals() {
    for (int signal_number : kEndingSignals) {
        struct sigaction action {};
        sigaction(signal_number, nullptr, &action);
        if (action.sa_handler == SIG_IGN) continue;
        action.sa_handler = on_ending_signal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = 0;
        sigaction(signal_number, &action, nullptr);
    }
}

void block_ending_signals(int how) {
    sigset_t set;
    sigemptyset(&set);
    for (int signal_number : kEndingSignals) sigaddset(&set, signal_number);
    sigprocmask(how, &set, nullptr);
}

// The new file gets the old one's permissions and owner, or those a new file would get.
void copy_mode(int descriptor, const struct stat *old_file) {
    if (old_file != nullptr) {
        // Only a privileged user may keep another's ownership; otherwise the file is the user's.
        static_cast<void>(fchown(descriptor, old_file->st_uid, old_file->st_gid) == 0);
        fchmod(descriptor, old_file->st_mode & 07777);
        return;
    }
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(descriptor, 0666 & ~mask);
}

std::FILE *open_directly() {
    replacement.file = std::fopen(replacement.name, "wb");
    if (replacement.file == nullptr) refuse(kErrorOpen, "Open", std::strerror(errno));
    return replacement.file;
}
}  // namespace

std::FILE *replacement_open(const char *name) {
    replacement = Replacement{};
    replacement.name = name;
    find_target(name);
    struct stat old_file;
    const bool exists = stat(replacement.target, &old_file) == 0;
    if (exists && !S_ISREG(old_file.st_mode)) return open_directly();
    if (exists) {
        // Refused as a rewrite in place would be: the old file must be writable.
        const int probe = open(replacement.target, O_WRONLY | O_NOCTTY);
        if (probe < 0) refuse(kErrorOpen, "Open", std::strerror(errno));
        close(probe);
    }
    static const char kSuffix[] = ".new-XXXXXX";
    if (std::strlen(replacement.target) + sizeof kSuffix > sizeof replacement.temporary) {
        refuse(kErrorOpen, "Open", std::strerror(ENAMETOOLONG));
    }
    std::strcpy(replacement.temporary, replacement.target);
    std::strcat(replacement.temporary, kSuffix);
    block_ending_signals(SIG_BLOCK);
    const int descriptor = mkstemp(replacement.temporary);
    if (descriptor < 0) {
        replacement.temporary[0] = '\0';
        refuse(kErrorOpen, "Open", std::strerror(errno));
    }
    catch_ending_signals();
    block_ending_signals(SIG_UNBLOCK);
    copy_mode(descriptor, exists ? &old_file : nullptr);
    replacement.file = fdopen(descriptor, "wb");
    if (replacement.file == nullptr) {
        close(descriptor);
        remove_temporary();
        refuse(kErrorOpen, "Open", std::strerror(errno));
    }
    return replacement.file;
}

void replacement_commit() {
    std::FILE *file = replacement.file;
    replacement.file = nullptr;
    const bool replacing = replacement.temporary[0] != '\0';
    const bool synced = std::fflush(file) == 0 && (!replacing || fsync(fileno(file)) == 0);
    int error = synced ? 0 : errno;
    const bool closed = std::fclose(file) == 0;
    if (synced && !closed) error = errno;
    if (!(synced && closed)) refuse(kErrorWrite, "Write", std::strerror(error));
    if (!replacing) return;
    block_ending_signals(SIG_BLOCK);
    if (rename(replacement.temporary, replacement.target) != 0) {
        error = errno;
        block_ending_signals(SIG_UNBLOCK);
        refuse(kErrorWrite, "Write", std::strerror(error));
    }
    replacement.temporary[0] = '\0';
    block_ending_signals(SIG_UNBLOCK);
    // The rename itself reaches the disk with the folder.
    char folder[PATH_MAX] = ".";
    const size_t length = folder_length(replacement.target);
    if (length > 0) {
        std::memcpy(folder, replacement.target, length);
        folder[length] = '\0';
    }
    const int descriptor = open(folder, O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

void replacement_abandon() {
    if (replacement.file != nullptr) std::fclose(replacement.file);
    replacement.file = nullptr;
    block_ending_signals(SIG_BLOCK);
    remove_temporary();
    block_ending_signals(SIG_UNBLOCK);
}
