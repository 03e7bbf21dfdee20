// output_replacement.cpp: an output written under a new name beside it, put in place when complete
#include "rokamap/output_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
// The mode the new file gets: that of the output it replaces, else what the umask allows.
mode_t output_mode(const std::string &path) {
    struct stat old;
    if (::stat(path.c_str(), &old) == 0) return old.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

OutputReplacement::~OutputReplacement() {
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

bool OutputReplacement::begin(const std::string &path, std::string &error) {
    struct stat target;
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
        error = "cannot write " + path + ": it is a folder";
        return false;
    }
    // In the output's own folder, so that the rename never crosses file systems.
    std::string name = path + ".new-XXXXXX";
    const int descriptor = ::mkstemp(name.data());
    if (descriptor < 0) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    const bool moded = ::fchmod(descriptor, output_mode(path)) == 0;
    ::close(descriptor);
    path_ = path;
    temporary_ = name;
    if (!moded) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool OutputReplacement::commit(std::string &error) {
    const int descriptor = ::open(temporary_.c_str(), O_RDONLY);
    bool synced = descriptor >= 0 && ::fsync(descriptor) == 0;
    if (descriptor >= 0) ::close(descriptor);
    if (!synced || ::rename(temporary_.c_str(), path_.c_str()) != 0) {
        error = "error writing " + path_ + ": " + std::strerror(errno);
        return false;
    }
    temporary_.clear();
    // The rename itself reaches the disk with the folder.
    const int folder = ::open(folder_of(path_).c_str(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool write_text_output(const std::string &path, const std::function<void(std::FILE *)> &write) {
    OutputReplacement replacement;
    std::string error;
    if (!replacement.begin(path, error)) {
        std::fprintf(stderr, "rokamap: %s\n", error.c_str());
        return false;
    }
    std::FILE *file = std::fopen(replacement.temporary().c_str(), "w");
    if (file == nullptr) {
        std::perror(("rokamap: cannot write " + path).c_str());
        return false;
    }
    write(file);
    const bool failed = std::ferror(file) != 0;
    if (std::fclose(file) != 0 || failed) {
        std::fprintf(stderr, "rokamap: error writing %s\n", path.c_str());
        return false;
    }
    if (!replacement.commit(error)) {
        std::fprintf(stderr, "rokamap: %s\n", error.c_str());
        return false;
    }
    return true;
}
