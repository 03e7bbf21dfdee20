// folder_lock.h: the outputs of one run put in place while no other run puts its own there
#pragma once

#include <string>

// An exclusive lock on the folder that holds the file `path`, from construction to destruction. Two
// runs writing the same names take it while they rename their outputs into place, so that the
// folder ends with every output of one run, never a mixture of both runs' files. A folder that
// cannot be opened or locked (no read permission, a file system without locks) is left unlocked:
// the lock only orders the runs, each file is whole without it.
class FolderLock {
  public:
    explicit FolderLock(const std::string &path);
    ~FolderLock();
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;

  private:
    int descriptor_ = -1;
};
