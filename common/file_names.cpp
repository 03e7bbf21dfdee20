// file_names.cpp: the file-name dialogue shared by every file opening of a run
#include "common/file_names.h"

#include <unistd.h>

#include <cstring>

#include "common/console.h"
#include "common/error_report.h"

namespace {
// The shared name buffer and its read position.
struct NameBuffer {
    // Text of the buffer; `length` characters are valid.
    char text[kNameBufferSize];
    // Number of valid characters.
    int32_t length;
    // Index of the next character to read.
    int32_t position;
    // True once the command-line text has been taken in.
    bool loaded;
    // Command-line text after the program name, waiting for the first name.
    char command_line[kNameBufferSize];
    // Length of `command_line`; 0 when there was none or it was too long.
    int32_t command_line_length;
    // True when the command-line text was too long to be taken.
    bool command_line_ignored;
    // Where replies come from; standard input when null.
    std::FILE *input;
};

NameBuffer names;

void load(const char *text, int32_t length) {
    std::memcpy(names.text, text, static_cast<size_t>(length));
    names.length = length;
    names.position = 0;
}

// Takes the next token; false when there is none (the buffer is then to be emptied).
bool take_token(char name[kNameBufferSize + 1]) {
    int32_t at = names.position;
    while (at < names.length && names.text[at] == ' ') ++at;
    int32_t start = at;
    while (at < names.length && names.text[at] != ' ' && names.text[at] != ',') ++at;
    if (at == start) return false;
    std::memcpy(name, names.text + start, static_cast<size_t>(at - start));
    name[at - start] = '\0';
    if (at < names.length && names.text[at] == ',') ++at;
    names.position = at;
    return true;
}

[[noreturn]] void stop_on_endless_reply(int32_t unit) {
    std::fputc('\n', stdout);
    char detail[96];
    std::snprintf(detail, sizeof detail,
                  "the reply to the prompt for unit %d is longer than %d characters",
                  static_cast<int>(unit), static_cast<int>(kReplyLimit));
    stop_on_file_error(kErrorRead, "Read", "standard input", detail);
}

// Prompts for `unit` and reads one reply into the buffer; false when the reply was longer
// than the buffer (it is then dropped as a whole rather than cut to a different name).
bool read_reply(int32_t unit) {
    std::FILE *input = names.input != nullptr ? names.input : stdin;
    char prompt[32];
    std::snprintf(prompt, sizeof prompt, "UNIT %d? ", static_cast<int>(unit));
    console_prompt(prompt);
    int32_t length = 0;
    int32_t reply_length = 0;
    bool any = false;
    bool carriage_return = false;
    for (int c = std::fgetc(input); c != EOF && c != '\n'; c = std::fgetc(input)) {
        any = true;
        if (++reply_length > kReplyLimit) stop_on_endless_reply(unit);
        carriage_return = c == '\r';
        if (length < kNameBufferSize) names.text[length++] = static_cast<char>(c);
    }
    if (!any && std::feof(input)) {
        std::fputc('\n', stdout);
        char detail[64];
        std::snprintf(detail, sizeof detail, "no reply to the prompt for unit %d",
                      static_cast<int>(unit));
        stop_on_file_error(kErrorEndOfInput, "End of file", "standard input", detail);
    }
    if (carriage_return) --reply_length;
    if (length > 0 && names.text[length - 1] == '\r') --length;
    // A reply typed at a terminal ends its own line; a piped one does not.
    if (!isatty(fileno(input))) std::fputc('\n', stdout);
    const bool fits = reply_length <= kNameBufferSize;
    names.length = fits ? length : 0;
    names.position = 0;
    if (!fits) console_line(kNameTooLongNotice);
    return fits;
}
}  // namespace

void file_names_from_command_line(int argc, char **argv) {
    // Replies are read byte by byte, so that nothing after them is held back from the
    // keyboard of a program that reads its keys from standard input too.
    std::setvbuf(stdin, nullptr, _IONBF, 0);
    char text[kNameBufferSize + 1];
    int32_t length = 0;
    bool fits = true;
    for (int i = 1; i < argc && fits; ++i) {
        int32_t word = static_cast<int32_t>(std::strlen(argv[i]));
        int32_t needed = length + (i > 1 ? 1 : 0) + word;
        if (needed > kNameBufferSize - 1) {
            fits = false;
            break;
        }
        if (i > 1) text[length++] = ' ';
        std::memcpy(text + length, argv[i], static_cast<size_t>(word));
        length += word;
    }
    names.command_line_length = fits ? length : 0;
    names.command_line_ignored = !fits;
    std::memcpy(names.command_line, text, static_cast<size_t>(names.command_line_length));
}

void file_names_set_input(std::FILE *input) {
    names.input = input;
}

void file_names_reset() {
    names = NameBuffer{};
}

void next_file_name(int32_t unit, char name[kNameBufferSize + 1]) {
    bool look = names.position < names.length;
    if (!names.loaded) {
        load(names.command_line, names.command_line_length);
        names.loaded = true;
        look = true;
        if (names.command_line_ignored) {
            console_line(kCommandLineIgnoredNotice);
            look = false;
        }
    }
    for (;;) {
        if (look) {
            if (take_token(name)) return;
            names.length = 0;
            names.position = 0;
            console_line(kNameMissingNotice);
        }
        // A reply too long is refused with its own notice; the prompt then comes again.
        look = read_reply(unit);
    }
}
