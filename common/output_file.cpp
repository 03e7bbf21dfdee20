// output_file.cpp: an output of the modern programs, replaced whole (common/file_replacement.h)
#include "common/output_file.h"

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

Status refuse_input_as_output(const std::string &output, const std::string &input,
                              const std::string &input_role) {
    if (!same_file(output.c_str(), input.c_str())) return Status();
    return Status::error(output + " is " + input_role + " " + input +
                         "; choose another output name");
}
