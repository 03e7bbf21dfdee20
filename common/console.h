// console.h: console lines of both programs on standard output
#pragma once

#include <cstdint>
#include <cstdio>

// Longest text a console line holds; longer messages continue on the next line.
constexpr int32_t kConsoleWidth = 79;
// Columns taken by an integer written after a text, right-aligned.
constexpr int32_t kConsoleIntWidth = 13;

// Sends every later console line to `stream` (standard output by default); a test or a study
// that runs roka's reader keeps its log free of the reader's lines this way.
void console_set_output(std::FILE *stream);
// Writes the first `length` characters of `text` as one message, in lines of at most 79.
void console_message(const char *text, int32_t length);
// Writes a NUL-terminated text as one message.
void console_line(const char *text);
// Writes `text` followed by `value` right-aligned in 13 columns, as one message.
void console_line_int(const char *text, int32_t value);
// Writes `text` at the start of a new line and leaves the line open for a reply.
void console_prompt(const char *text);
