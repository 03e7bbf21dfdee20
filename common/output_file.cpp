// output_file.cpp: an output of the modern programs, replaced whole (common/file_replacement.h)
#include "common/output_file.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

#include "common/pending_files.h"

namespace {
Status write_status(const std::string &path, const char *fault) {
    if (fault == nullptr) return Status();
    return Status::error(path + ": cannot write: " + fault);
}
}  // namespace

OutputFile::OutputFile() : state_(std::make_unique<FileReplacement>()) {
    state_->temporary[0] = '\0';
    state_->slot = -1;
    state_->file = nullptr;
    state_->descriptor = -1;
    state_->error = 0;
}

OutputFile::~OutputFile() {
    if (state_ != nullptr) file_replacement_abandon(state_.get());
}

OutputFile::OutputFile(OutputFile &&other) noexcept
    : path_(std::move(other.path_)), state_(std::move(other.state_)) {}

OutputFile &OutputFile::operator=(OutputFile &&other) noexcept {
    if (state_ != nullptr) file_replacement_abandon(state_.get());
    path_ = std::move(other.path_);
    state_ = std::move(other.state_);
    return *this;
}

std::string OutputFile::writing_name() const {
    return state_->temporary[0] != '\0' ? state_->temporary : state_->target;
}

std::FILE *OutputFile::library_stream() const {
    return file_replacement_library_stream(state_.get());
}

Status OutputFile::open(const std::string &path) {
    file_replacement_abandon(state_.get());
    path_ = path;
    return write_status(path, file_replacement_open(state_.get(), path.c_str()));
}

Status OutputFile::finish() {
    return write_status(path_, file_replacement_finish(state_.get()));
}

Status OutputFile::commit() {
    return write_status(path_, file_replacement_commit(state_.get()));
}

Status make_room_for_outputs(size_t count) {
    // The descriptors the process holds beside its outputs, with room to spare.
    constexpr rlim_t kOtherDescriptors = 64;
    struct rlimit limit;
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return Status();
    const rlim_t needed = static_cast<rlim_t>(count) + kOtherDescriptors;
    if (limit.rlim_cur >= needed) return Status();
    if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max < needed) {
        return Status::error(std::to_string(count) +
                             " outputs are written at once, an open file each, beyond the " +
                             std::to_string(limit.rlim_max) +
                             " open files this process may have (ulimit -n); write fewer query "
                             "lines or formats in one run");
    }
    limit.rlim_cur = needed;
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0) {
        return Status::error(std::string("cannot raise the limit of open files for ") +
                             std::to_string(count) + " outputs: " + std::strerror(errno));
    }
    return Status();
}

Status commit_together(std::vector<OutputFile> &files) {
    pending_files_commit_begin();
    Status status;
    for (OutputFile &file : files) {
        status = file.commit();
        if (!status.ok()) break;
    }
    pending_files_commit_end();
    return status;
}

Status refuse_input_as_output(const std::string &output, const std::string &input,
                              const std::string &input_role) {
    if (!same_file(output.c_str(), input.c_str())) return Status();
    return Status::error(output + " is " + input_role + " " + input +
                         "; choose another output name");
}
