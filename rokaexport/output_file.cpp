// output_file.cpp: replacing an output file whole, or writing to standard output
#include "rokaexport/output_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool write_all(int fd, const std::string &text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = ::write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The mode a new output gets: that of the file it replaces, else what the umask allows.
mode_t output_mode(const std::string &path) {
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

bool fail(std::string &error, const std::string &what) {
    error = what + ": " + std::strerror(errno);
    return false;
}
}  // namespace

bool replace_file(const std::string &path, const std::string &text, std::string &error) {
    struct stat target;
    // Only a regular file is replaced: a rename onto a device or a pipe would take its place.
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        error = S_ISDIR(target.st_mode) ? "is a directory" : "is not a regular file";
        return false;
    }
    // The new file lies in the same directory, so the rename never crosses file systems.
    std::string temporary = path + ".XXXXXX";
    int fd = ::mkstemp(temporary.data());
    if (fd < 0) return fail(error, "cannot create a file beside it");
    bool ok = write_all(fd, text) && ::fchmod(fd, output_mode(path)) == 0 && ::fsync(fd) == 0;
    std::string what = "cannot write";
    int reason = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        reason = errno;
        what = "cannot close the new file";
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        reason = errno;
        what = "cannot replace";
    }
    if (ok) return true;
    ::unlink(temporary.c_str());
    errno = reason;
    return fail(error, what);
}

bool write_standard_output(const std::string &text, std::string &error) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        return fail(error, "cannot write");
    }
    return true;
}

bool same_file(const std::string &a, const std::string &b) {
    struct stat first, second;
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
