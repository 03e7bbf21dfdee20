// model_text.cpp: the free-format statement reader of the model file
#include "analysis/model_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/error_report.h"
#include "common/file_names.h"

namespace {
// Most characters a title may hold before its closing apostrophe; those beyond 80 are dropped.
constexpr int32_t kTitleLimit = 1000;
// Most characters of one line, so that blanks or a remark without a line end are not read
// for ever either.
constexpr int32_t kLineLimit = 10000;
// Marks an empty read-ahead character.
constexpr int kNoChar = -2;

using Value = StatementValue;

// Line to name when the file ends: the last line that holds anything.
int32_t end_of_file_line(const ModelText &text) {
    return text.at_line_start && text.line > 1 ? text.line - 1 : text.line;
}

// Stores the reading's first fault (a later one only follows from it) and returns false. An
// empty detail is none, as for a missing file.
bool fail(ModelText &text, ErrorCode code, const char *error_class, int32_t line,
          const char *detail) {
    if (text.failed) return false;
    text.failed = true;
    text.fault.code = code;
    text.fault.error_class = error_class;
    text.fault.line = line;
    std::snprintf(text.fault.detail, sizeof text.fault.detail, "%s", detail);
    return false;
}

// "<record>, item K (<name>): <what>", short enough for one console line with its line number.
void describe(const ModelText &text, char *detail, size_t size, int32_t item_number,
              const char *what) {
    if (item_number > 0 && item_number <= text.item_count) {
        std::snprintf(detail, size, "%s, item %d (%s): %s", text.record,
                      static_cast<int>(item_number), text.item_name[item_number], what);
    } else {
        std::snprintf(detail, size, "%s: %s", text.record, what);
    }
}

bool fail_at_item(ModelText &text, ErrorCode code, const char *error_class, const char *what,
                  int32_t line) {
    char detail[sizeof text.fault.detail];
    describe(text, detail, sizeof detail, text.item_count, what);
    return fail(text, code, error_class, line, detail);
}

// Control characters other than tab and the line end are no part of any constant.
bool is_control(int c) {
    return (c >= 0 && c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
}

// Names the value as written, cut to a few characters so that the report stays short.
bool fail_on_bad_value(ModelText &text, const Value &value, const char *what) {
    constexpr int32_t kShown = 12;
    const bool shorten = value.cut || value.length > kShown;
    const int32_t shown_length = shorten ? kShown : value.length;
    char shown[kShown + 1];
    for (int32_t k = 0; k < shown_length; ++k) {
        const bool control = is_control(static_cast<unsigned char>(value.text[k]));
        shown[k] = control ? '?' : value.text[k];
    }
    shown[shown_length] = '\0';
    char message[160];
    std::snprintf(message, sizeof message, "\"%s%s\" %s", shown, shorten ? "..." : "", what);
    return fail_at_item(text, kErrorDataFormat, "Data format", message, value.line);
}

// The next byte of the file; after a fault, the end of the file, so that every loop over the
// characters ends and its caller finds the fault.
int file_byte(ModelText &text) {
    if (text.failed) return EOF;
    if (text.pending_count > 0) return text.pending[--text.pending_count];
    const int c = std::fgetc(text.file);
    if (c == EOF && std::ferror(text.file)) {
        fail(text, kErrorRead, "Read", 0, std::strerror(errno));
    }
    return c;
}

void give_back(ModelText &text, int c) {
    if (c != EOF) text.pending[text.pending_count++] = c;
}

// A UTF-8 byte-order mark at the start of the file is read past.
void skip_byte_order_mark(ModelText &text) {
    static const int kMark[] = {0xEF, 0xBB, 0xBF};
    int read[3];
    int32_t count = 0;
    while (count < 3 && (read[count] = file_byte(text)) == kMark[count]) ++count;
    if (count == 3) return;
    give_back(text, read[count]);
    while (count > 0) give_back(text, read[--count]);
}

// The next character with every line end (LF, CR LF or a lone CR) made one LF.
int line_char(ModelText &text) {
    const int c = file_byte(text);
    if (c != '\r') return c;
    const int next = file_byte(text);
    if (next != '\n') give_back(text, next);
    return '\n';
}

int peek_char(ModelText &text) {
    if (text.failed) return EOF;
    if (text.ahead == kNoChar) text.ahead = line_char(text);
    return text.ahead;
}

int take_char(ModelText &text) {
    int c = peek_char(text);
    text.ahead = kNoChar;
    if (c != EOF) text.at_line_start = c == '\n';
    if (c == '\n') {
        ++text.line;
        text.column = 0;
    } else if (++text.column > kLineLimit) {
        char what[64];
        std::snprintf(what, sizeof what, "the line is longer than %d characters",
                      static_cast<int>(kLineLimit));
        fail_at_item(text, kErrorDataFormat, "Data format", what, text.line);
        return EOF;
    }
    return c;
}

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\n';
}

bool ends_value(int c) {
    return is_blank(c) || c == ',' || c == '/' || c == EOF;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

void keep_char(Value &value, char c) {
    if (!value.has_control && is_control(static_cast<unsigned char>(c))) {
        value.has_control = true;
        value.control = static_cast<unsigned char>(c);
    }
    if (value.length < kValueSize) {
        value.text[value.length++] = c;
    } else {
        value.cut = true;
    }
}

// A character constant; the opening apostrophe is next. A line end inside adds nothing.
bool read_text(ModelText &text, Value &value) {
    value.kind = ValueKind::kText;
    take_char(text);
    for (int32_t taken = 0;; ++taken) {
        int c = take_char(text);
        if (c == EOF) {
            return fail_at_item(text, kErrorEndOfFile, "End of file",
                                "the file ends inside the title", end_of_file_line(text));
        }
        if (taken == kTitleLimit) return fail_on_bad_value(text, value, "is too long");
        if (c == '\'') {
            if (peek_char(text) != '\'') break;
            take_char(text);
        }
        if (c != '\n') keep_char(value, static_cast<char>(c));
    }
    if (!ends_value(peek_char(text))) {
        return fail_on_bad_value(text, value, "has text after its closing apostrophe");
    }
    return !text.failed;
}

// Characters up to the next separator, or up to a '*' when `stop_at_star` is set; a value too
// long to keep ends at once, so that a stream without separators is not read for ever.
bool read_unquoted(ModelText &text, Value &value, bool stop_at_star) {
    value.kind = ValueKind::kConstant;
    while (!value.cut && !ends_value(peek_char(text)) &&
           !(stop_at_star && peek_char(text) == '*')) {
        keep_char(value, static_cast<char>(take_char(text)));
    }
    return !text.failed;
}

// r*c or r*: the repeat count r is in `value`, the '*' is next.
bool read_repeat(ModelText &text, Value &value) {
    bool count_ok = value.length > 0 && value.length <= 6 && !value.cut;
    for (int32_t k = 0; k < value.length; ++k) count_ok = count_ok && is_digit(value.text[k]);
    value.text[value.length] = '\0';
    int32_t count = count_ok ? static_cast<int32_t>(std::atoi(value.text)) : 0;
    if (count < 1) return fail_on_bad_value(text, value, "is not a repeat count");
    take_char(text);
    Value &copy = text.repeated;
    copy = Value{};
    copy.line = value.line;
    bool read = true;
    if (ends_value(peek_char(text))) {
        copy.kind = ValueKind::kEmpty;
    } else if (peek_char(text) == '\'') {
        read = read_text(text, copy);
    } else {
        read = read_unquoted(text, copy, false);
    }
    value = copy;
    text.repeat_left = count - 1;
    return read && !text.failed;
}

// The next value of the statement, reading further lines as needed.
bool next_value(ModelText &text, Value &value) {
    value = Value{};
    if (text.slashed) {
        value.kind = ValueKind::kAbsent;
        value.line = text.line;
        return true;
    }
    if (text.repeat_left > 0) {
        --text.repeat_left;
        value = text.repeated;
        return true;
    }
    for (;;) {
        int c = peek_char(text);
        if (c == EOF) {
            return fail_at_item(text, kErrorEndOfFile, "End of file",
                                "the file ends inside the record", end_of_file_line(text));
        }
        if (c != ',' && !is_blank(c)) break;
        take_char(text);
        if (c == ',') {
            if (text.after_comma) {
                value.kind = ValueKind::kEmpty;
                value.line = text.line;
                return !text.failed;
            }
            text.after_comma = true;
        }
    }
    value.line = text.line;
    text.after_comma = false;
    if (peek_char(text) == '/') {
        take_char(text);
        text.slashed = true;
        value.kind = ValueKind::kAbsent;
        return !text.failed;
    }
    if (peek_char(text) == '\'') return read_text(text, value);
    if (!read_unquoted(text, value, true)) return false;
    return peek_char(text) != '*' || read_repeat(text, value);
}

// Notes the statement's run on past a line end; the first item's value, a title's successor and
// the items after a slash cross none.
void note_run_on(ModelText &text, const Value &value) {
    const bool after_title = text.after_title;
    text.after_title = value.kind == ValueKind::kText;
    if (value.kind == ValueKind::kAbsent || text.item_count < 2) return;
    const int32_t previous_line = text.item_line[text.item_count - 1];
    if (text.run_on.record[0] == '\0') {
        if (after_title || value.line == previous_line) return;
        std::snprintf(text.run_on.record, sizeof text.run_on.record, "%s", text.record);
        text.run_on.ended_line = previous_line;
    }
    text.run_on.last_line = value.line;
}

// The statement that ran on becomes the suspect unless an earlier one is at least as likely.
void weigh_run_on(ModelText &text) {
    const RunOn &run_on = text.run_on;
    if (run_on.record[0] == '\0') return;
    const RunOn &suspect = text.suspect;
    if (suspect.record[0] == '\0' || (!suspect.left_values && run_on.left_values)) {
        text.suspect = run_on;
    }
}

bool is_given(const Value &value) {
    return value.kind == ValueKind::kConstant || value.kind == ValueKind::kText;
}

// Reads the next value for a new item; is_given(value) tells whether the item is to change.
bool item_value(ModelText &text, const char *item, Value &value) {
    if (text.item_count < kMaxStatementItems) ++text.item_count;
    text.item_name[text.item_count] = item;
    if (!next_value(text, value)) return false;
    text.item_line[text.item_count] = value.kind == ValueKind::kAbsent ? text.line : value.line;
    note_run_on(text, value);
    if (value.kind == ValueKind::kConstant && value.cut) {
        return fail_on_bad_value(text, value, "is too long");
    }
    if (value.has_control) {
        char what[48];
        std::snprintf(what, sizeof what, "holds the control character 0x%02X", value.control);
        return fail_on_bad_value(text, value, what);
    }
    value.text[value.length] = '\0';
    return true;
}

// An optional sign followed by `digits` (and nothing else); returns the characters matched.
int32_t signed_digits(const char *at, int32_t &digits) {
    int32_t k = (at[0] == '+' || at[0] == '-') ? 1 : 0;
    digits = 0;
    while (is_digit(at[k])) ++k, ++digits;
    return k;
}

// Decimal real syntax: sign, digits with an optional point, optional exponent E or D.
bool is_real(const char *value) {
    int32_t digits = 0;
    int32_t k = signed_digits(value, digits);
    if (value[k] == '.') {
        ++k;
        while (is_digit(value[k])) ++k, ++digits;
    }
    if (digits == 0) return false;
    if (value[k] == '\0') return true;
    if (std::strchr("EeDd", value[k]) == nullptr) return false;
    int32_t exponent_digits = 0;
    k += 1 + signed_digits(value + k + 1, exponent_digits);
    return exponent_digits > 0 && value[k] == '\0';
}
// True when a digit 1..9 stands before the exponent of a real constant.
bool has_nonzero_digit(const char *value) {
    for (int32_t k = 0; value[k] != '\0' && std::strchr("EeDd", value[k]) == nullptr; ++k) {
        if (value[k] >= '1' && value[k] <= '9') return true;
    }
    return false;
}
}  // namespace

bool model_text_open(ModelText &text, const char *file_name) {
    text = ModelText{};
    std::snprintf(text.file_name, sizeof text.file_name, "%s", file_name);
    text.line = 1;
    text.at_line_start = true;
    text.ahead = kNoChar;
    text.file = std::fopen(file_name, "r");
    if (text.file == nullptr) {
        if (errno == ENOENT) return fail(text, kErrorFileNotFound, "File not found", 0, "");
        return fail(text, kErrorOpen, "Open", 0, std::strerror(errno));
    }
    skip_byte_order_mark(text);
    return !text.failed;
}

void model_text_close(ModelText &text) {
    if (text.file != nullptr) std::fclose(text.file);
    text.file = nullptr;
}

void statement_begin(ModelText &text, const char *record) {
    std::snprintf(text.record, sizeof text.record, "%s", record);
    text.item_count = 0;
    text.slashed = false;
    text.after_comma = true;
    text.repeat_left = 0;
    text.after_title = false;
    text.run_on = RunOn{};
}

bool statement_int(ModelText &text, const char *item, int32_t &value) {
    Value read;
    if (!item_value(text, item, read)) return false;
    if (!is_given(read)) return true;
    if (read.kind == ValueKind::kText) {
        return fail_on_bad_value(text, read, "is a text where an integer is due");
    }
    int32_t digits = 0;
    if (signed_digits(read.text, digits) != read.length || digits == 0) {
        return fail_on_bad_value(text, read, "is not an integer");
    }
    errno = 0;
    long long number = std::strtoll(read.text, nullptr, 10);
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
        return fail_on_bad_value(text, read, "is out of the range of an integer");
    }
    value = static_cast<int32_t>(number);
    return true;
}

bool statement_real(ModelText &text, const char *item, float &value) {
    Value read;
    if (!item_value(text, item, read)) return false;
    if (!is_given(read)) return true;
    if (read.kind == ValueKind::kText) {
        return fail_on_bad_value(text, read, "is a text where a real is due");
    }
    if (!is_real(read.text)) return fail_on_bad_value(text, read, "is not a real");
    for (int32_t k = 0; k < read.length; ++k) {
        if (read.text[k] == 'D' || read.text[k] == 'd') read.text[k] = 'E';
    }
    float number = std::strtof(read.text, nullptr);
    // A non-zero constant that rounds to 0 is lost as surely as one that overflows.
    if (!std::isfinite(number) || (number == 0.0f && has_nonzero_digit(read.text))) {
        return fail_on_bad_value(text, read, "is out of the range of a real");
    }
    value = number;
    return true;
}

bool statement_title(ModelText &text, const char *item, char title[kTitleLength]) {
    Value read;
    if (!item_value(text, item, read)) return false;
    if (!is_given(read)) return true;
    if (read.kind != ValueKind::kText) {
        return fail_on_bad_value(text, read, "is not a title in apostrophes");
    }
    std::memset(title, ' ', kTitleLength);
    std::memcpy(title, read.text, static_cast<size_t>(read.length));
    return true;
}

bool statement_end(ModelText &text) {
    bool left_values = false;
    if (peek_char(text) != EOF) {
        for (int c = take_char(text); c != '\n' && c != EOF; c = take_char(text)) {
            left_values = left_values || !is_blank(c);
            if (peek_char(text) == EOF) break;
        }
    }
    if (text.failed) return false;
    text.run_on.left_values = left_values;
    weigh_run_on(text);
    return true;
}

bool statement_run_on_hint(ModelText &text, char *hint, size_t size) {
    // A statement stopped inside weighs in as it stands.
    weigh_run_on(text);
    const RunOn &suspect = text.suspect;
    if (suspect.record[0] == '\0') return false;
    std::snprintf(
        hint, size, "%s (line %d) took its last value from line %d: a value missing there?",
        suspect.record, static_cast<int>(suspect.ended_line), static_cast<int>(suspect.last_line));
    return true;
}

bool statement_refuse(ModelText &text, int32_t item_number, const char *what) {
    // An item not read in this statement is refused as part of the statement as a whole.
    if (item_number > text.item_count) item_number = 0;
    int32_t line = text.item_line[item_number > 0 ? item_number : text.item_count];
    char detail[sizeof text.fault.detail];
    describe(text, detail, sizeof detail, item_number, what);
    return fail(text, kErrorModel, "Model value", line, detail);
}

void stop_on_model_text_fault(const ModelText &text) {
    const ModelTextFault &fault = text.fault;
    if (fault.line <= 0 || fault.detail[0] == '\0') {
        stop_on_file_error(fault.code, fault.error_class, text.file_name,
                           fault.detail[0] == '\0' ? nullptr : fault.detail);
    }
    char shown[sizeof fault.detail + 20];
    std::snprintf(shown, sizeof shown, "line %d, %s", static_cast<int>(fault.line), fault.detail);
    stop_on_file_error(fault.code, fault.error_class, text.file_name, shown);
}
