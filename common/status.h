// status.h: the outcome of a routine of the modern path: success, or an error and its message
//
// Library code hands its error back; only a program's main turns it into a message and an exit.
#pragma once

#include <cstdio>
#include <string>

class Status {
  public:
    // Success.
    Status() = default;
    // An error; `message` says what failed and where. It is kept to one line: a name or text
    // from a file may hold any byte, and each control character is shown as \xNN.
    static Status error(const std::string &message) {
        Status status;
        for (const char c : message) {
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
                status.message_ += c;
                continue;
            }
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(c));
            status.message_ += escape;
        }
        if (status.message_.empty()) status.message_ = "unknown error";
        return status;
    }
    bool ok() const { return message_.empty(); }
    const std::string &message() const { return message_; }

  private:
    std::string message_;
};
