// folder_lock.cpp: the outputs of one run put in place while no other run puts its own there
#include "rokamap/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "common/file_replacement.h"

FolderLock::FolderLock(const std::string &path) {
    char folder[PATH_MAX];
    file_folder(path.c_str(), folder);
    descriptor_ = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor_ < 0) return;
    int locked;
    while ((locked = ::flock(descriptor_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (locked != 0) {
        ::close(descriptor_);
        descriptor_ = -1;
    }
}

FolderLock::~FolderLock() {
    // Closing the folder releases the lock.
    if (descriptor_ >= 0) ::close(descriptor_);
}
