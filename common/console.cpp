// console.cpp: console lines of both programs on standard output
#include "common/console.h"

#include <cstdio>
#include <cstring>

namespace {
// Where the console lines go: standard output unless a program chooses otherwise.
std::FILE *console_output = nullptr;

std::FILE *output() {
    return console_output != nullptr ? console_output : stdout;
}
}  // namespace

void console_set_output(std::FILE *stream) {
    console_output = stream;
}

void console_message(const char *text, int32_t length) {
    std::FILE *const out = output();
    // One message's lines stay together when models are read on several threads at once.
    flockfile(out);
    if (length <= 0) {
        std::fputc('\n', out);
    }
    for (int32_t at = 0; at < length; at += kConsoleWidth) {
        int32_t piece = length - at < kConsoleWidth ? length - at : kConsoleWidth;
        std::fwrite(text + at, 1, static_cast<size_t>(piece), out);
        std::fputc('\n', out);
    }
    std::fflush(out);
    funlockfile(out);
}

void console_line(const char *text) {
    console_message(text, static_cast<int32_t>(std::strlen(text)));
}

void console_line_int(const char *text, int32_t value) {
    char line[256];
    int length = std::snprintf(line, sizeof line, "%s%*d", text, kConsoleIntWidth, value);
    console_message(line, length < static_cast<int>(sizeof line) ? length : sizeof line - 1);
}

void console_prompt(const char *text) {
    std::fputs(text, output());
    std::fflush(output());
}
