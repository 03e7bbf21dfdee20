// status.h: the outcome of a routine of the modern path: success, or an error and its message
//
// Library code hands its error back; only a program's main turns it into a message and an exit.
#pragma once

#include <string>
#include <utility>

class Status {
  public:
    // Success.
    Status() = default;
    // An error; `message` says what failed and where, in one line without a trailing newline.
    static Status error(std::string message) {
        Status status;
        status.message_ = message.empty() ? std::string("unknown error") : std::move(message);
        return status;
    }
    bool ok() const { return message_.empty(); }
    const std::string &message() const { return message_; }

  private:
    std::string message_;
};
