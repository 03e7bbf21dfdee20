// file_replacement.cpp: an output is put in place only when it is complete, by every program
#include "common/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/pending_files.h"

namespace {
// Symbolic links followed before the name is refused, as the system itself does.
constexpr int kMaxLinks = 40;

// Length of the folder part of `path`, its final slash included; 0 for a bare name.
size_t folder_length(const char *path) {
    const char *slash = std::strrchr(path, '/');
    return slash == nullptr ? 0 : static_cast<size_t>(slash - path) + 1;
}

// The descriptor `name` stands for when it names one of the process's own open descriptors
// (/dev/stdout, /dev/fd/N, /proc/self/fd/N); -1 otherwise. Such a name is written through the
// descriptor as it was opened: following its link would replace the file behind it, which a
// shell's `>>` opened to append to.
int own_descriptor(const char *name) {
    static const struct {
        const char *name;
        int descriptor;
    } kStandard[] = {{"/dev/stdin", 0}, {"/dev/stdout", 1}, {"/dev/stderr", 2}};
    for (const auto &standard : kStandard) {
        if (std::strcmp(name, standard.name) == 0) return standard.descriptor;
    }
    for (const char *folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        const size_t length = std::strlen(folder);
        if (std::strncmp(name, folder, length) != 0 || name[length] == '\0') continue;
        long descriptor = 0;
        for (const char *digit = name + length; *digit != '\0'; ++digit) {
            if (*digit < '0' || *digit > '9' || descriptor > INT_MAX / 10) return -1;
            descriptor = descriptor * 10 + (*digit - '0');
        }
        return descriptor <= INT_MAX ? static_cast<int>(descriptor) : -1;
    }
    return -1;
}

// Follows symbolic links from `name` to the file they end at, which need not exist, or to a
// name of one of the process's descriptors, which `*own` then gets (else -1).
const char *find_target(FileReplacement *r, const char *name, int *own) {
    *own = -1;
    if (std::strlen(name) >= sizeof r->target) return "name too long";
    std::strcpy(r->target, name);
    for (int links = 0;; ++links) {
        *own = own_descriptor(r->target);
        if (*own >= 0) return nullptr;
        struct stat info;
        if (lstat(r->target, &info) != 0 || !S_ISLNK(info.st_mode)) return nullptr;
        if (links == kMaxLinks) return std::strerror(ELOOP);
        char link[PATH_MAX];
        const ssize_t length = readlink(r->target, link, sizeof link - 1);
        if (length < 0) return std::strerror(errno);
        link[length] = '\0';
        // A relative link is relative to the folder holding it.
        const size_t folder = link[0] == '/' ? 0 : folder_length(r->target);
        if (folder + static_cast<size_t>(length) >= sizeof r->target) {
            return std::strerror(ENAMETOOLONG);
        }
        std::memcpy(r->target + folder, link, static_cast<size_t>(length) + 1);
    }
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

void remove_temporary(FileReplacement *r) {
    if (r->temporary[0] != '\0') unlink(r->temporary);
    r->temporary[0] = '\0';
    pending_file_release(r->slot);
    r->slot = -1;
}

// The new file's stream writes through this, which keeps the reason of the first failed write.
ssize_t write_new_file(void *cookie, const char *data, size_t size) {
    FileReplacement *r = static_cast<FileReplacement *>(cookie);
    size_t done = 0;
    while (done < size) {
        const ssize_t written = write(r->descriptor, data + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (r->error == 0) r->error = written < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(written);
    }
    return static_cast<ssize_t>(done);
}

int close_new_file(void *cookie) {
    FileReplacement *r = static_cast<FileReplacement *>(cookie);
    const int closed = close(r->descriptor);
    r->descriptor = -1;
    return closed;
}

// The output's stream over `descriptor`, which it then owns: every output, new file or not,
// writes through write_new_file, so that a failed write keeps its reason.
const char *attach_stream(FileReplacement *r, int descriptor) {
    r->descriptor = descriptor;
    r->file = fopencookie(r, "wb", {nullptr, write_new_file, nullptr, close_new_file});
    if (r->file != nullptr) return nullptr;
    const int error = errno;
    close(descriptor);
    r->descriptor = -1;
    remove_temporary(r);
    return std::strerror(error);
}

// A copy of the process's descriptor `own`, written as it was opened (appending or not).
const char *open_own_descriptor(FileReplacement *r, int own) {
    const int flags = fcntl(own, F_GETFL);
    if (flags < 0) return "not an open descriptor of this process";
    if ((flags & O_ACCMODE) == O_RDONLY) return "the descriptor is open for reading only";
    const int copy = fcntl(own, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return std::strerror(errno);
    return attach_stream(r, copy);
}

// A library's stream leaves the descriptor to the output's own.
int close_library_stream(void *) {
    return 0;
}

// The rename itself reaches the disk with the folder.
void sync_folder(const char *target) {
    char folder[PATH_MAX];
    file_folder(target, folder);
    const int descriptor = open(folder, O_RDONLY | O_DIRECTORY);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}
}  // namespace

const char *file_replacement_open(FileReplacement *r, const char *name) {
    r->temporary[0] = '\0';
    r->slot = -1;
    r->file = nullptr;
    r->descriptor = -1;
    r->error = 0;
    int own = -1;
    const char *fault = find_target(r, name, &own);
    if (fault != nullptr) return fault;
    if (own >= 0) return open_own_descriptor(r, own);
    // Asked of the name itself, as the links of /proc (another process's descriptors) name no
    // file.
    struct stat old_file;
    if (stat(name, &old_file) == 0 && !S_ISREG(old_file.st_mode)) {
        std::strcpy(r->target, name);
        const int descriptor = open(name, O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        return descriptor < 0 ? std::strerror(errno) : attach_stream(r, descriptor);
    }
    const bool exists = stat(r->target, &old_file) == 0;
    if (exists) {
        // Refused as a rewrite in place would be: the old file must be writable.
        const int probe = open(r->target, O_WRONLY | O_NOCTTY);
        if (probe < 0) return std::strerror(errno);
        close(probe);
    }
    static const char kSuffix[] = ".new-XXXXXX";
    if (std::strlen(r->target) + sizeof kSuffix > sizeof r->temporary) {
        return std::strerror(ENAMETOOLONG);
    }
    std::strcpy(r->temporary, r->target);
    std::strcat(r->temporary, kSuffix);
    const int descriptor = pending_file_create(r->temporary, &r->slot);
    if (descriptor < 0) {
        r->temporary[0] = '\0';
        return std::strerror(errno);
    }
    copy_mode(descriptor, exists ? &old_file : nullptr);
    return attach_stream(r, descriptor);
}

std::FILE *file_replacement_library_stream(FileReplacement *r) {
    if (r->file == nullptr) {
        errno = EBADF;
        return nullptr;
    }
    // What the output's stream holds goes first.
    if (std::fflush(r->file) != 0) return nullptr;
    return fopencookie(r, "wb", {nullptr, write_new_file, nullptr, close_library_stream});
}

const char *file_replacement_finish(FileReplacement *r) {
    std::FILE *file = r->file;
    if (file == nullptr) return r->error != 0 ? std::strerror(r->error) : nullptr;
    r->file = nullptr;
    const bool replacing = r->temporary[0] != '\0';
    bool synced = std::fflush(file) == 0 && std::ferror(file) == 0;
    synced = synced && (!replacing || fsync(r->descriptor) == 0);
    // A write through a library's stream fails no step of the output's own.
    int error = synced ? r->error : (r->error != 0 ? r->error : errno);
    if (std::fclose(file) != 0 && error == 0) error = errno;
    if (error == 0) return nullptr;
    r->error = error;
    remove_temporary(r);
    return std::strerror(error);
}

const char *file_replacement_commit(FileReplacement *r) {
    const char *fault = file_replacement_finish(r);
    if (fault != nullptr || r->temporary[0] == '\0') return fault;
    if (rename(r->temporary, r->target) != 0) {
        r->error = errno;
        remove_temporary(r);
        return std::strerror(r->error);
    }
    r->temporary[0] = '\0';
    pending_file_release(r->slot);
    r->slot = -1;
    sync_folder(r->target);
    return nullptr;
}

void file_replacement_abandon(FileReplacement *r) {
    if (r->file != nullptr) std::fclose(r->file);
    r->file = nullptr;
    remove_temporary(r);
}

bool same_file(const char *a, const char *b) {
    struct stat first, second;
    return stat(a, &first) == 0 && stat(b, &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

void file_folder(const char *path, char *folder) {
    const size_t length = std::min(folder_length(path), static_cast<size_t>(PATH_MAX - 1));
    if (length == 0) {
        std::strcpy(folder, ".");
        return;
    }
    std::memcpy(folder, path, length);
    folder[length] = '\0';
}
