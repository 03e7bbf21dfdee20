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
// Longest constant kept, in characters: a title keeps its first 80, a number may not be longer.
constexpr int32_t kValueSize = 80;
// Most characters a title may hold before its closing apostrophe; those beyond 80 are dropped.
constexpr int32_t kTitleLimit = 1000;
// Most characters of one line, so that blanks or a remark without a line end are not read
// for ever either.
constexpr int32_t kLineLimit = 10000;
// Marks an empty read-ahead character.
constexpr int kNoChar = -2;

enum class ValueKind {
    kConstant,  // a number (or anything else written without apostrophes)
    kText,      // a character constant in apostrophes
    kEmpty,     // nothing between two commas, or r*
    kAbsent,    // after the slash that ended the statement
};

// One value of a statement as written in the file.
struct Value {
    // What the value is.
    ValueKind kind;
    // Its characters (apostrophes removed and doubled ones made single for a text).
    char text[kValueSize + 1];
    // Characters kept in `text`.
    int32_t length;
    // True when the value had more characters than `text` keeps.
    bool cut;
    // True when the value holds a control character (other than tab, CR and LF)...
    bool has_control;
    // ...and the first of them.
    int control;
    // Line on which the value starts.
    int32_t line;
};

// A statement that took a value from a later line than the value before it (a title aside,
// which stands on a line of its own): where the reading of a card model may have gone astray.
struct RunOn {
    // Label of the statement's record; empty when none ran on.
    char record[64];
    // Line of the value before the first line end it crossed: where it should have ended.
    int32_t ended_line;
    // Line of its last value.
    int32_t last_line;
    // True when values were left unread on that line: the next record's, most likely.
    bool left_values;
};

// State of the model file and of the statement being read.
struct ModelText {
    // Model file being read; null when closed.
    std::FILE *file;
    // Its name, for messages.
    char file_name[kNameBufferSize + 1];
    // Line of the next character to read, counted from 1.
    int32_t line;
    // Characters taken from that line so far.
    int32_t column;
    // True when the last character read ended a line (or nothing has been read yet).
    bool at_line_start;
    // Character read ahead and not yet taken, or kNoChar.
    int ahead;
    // Bytes of the file read past and given back (the start of a missing byte-order mark, or
    // the byte after a lone CR), the last one next; `pending_count` of them are valid.
    int pending[3];
    int32_t pending_count;
    // Label of the current statement's record, for messages.
    char record[64];
    // Items of the current statement read so far.
    int32_t item_count;
    // Name of each item read (index 1..), for messages.
    const char *item_name[kMaxStatementItems + 1];
    // Line on which each item's value stood.
    int32_t item_line[kMaxStatementItems + 1];
    // True once a slash has ended the statement.
    bool slashed;
    // True at the statement's start and after a comma: another comma gives an empty value.
    bool after_comma;
    // Copies of `repeated` still to hand out.
    int32_t repeat_left;
    // The value that r*c repeats (kEmpty for r*).
    Value repeated;
    // True when the statement's last value so far was a title.
    bool after_title;
    // How the current statement ran on, if it did.
    RunOn run_on;
    // The statement to blame for a later error: the first that ran on and left values unread,
    // else the first that ran on.
    RunOn suspect;
};

ModelText text;

// Line to name when the file ends: the last line that holds anything.
int32_t end_of_file_line() {
    return text.at_line_start && text.line > 1 ? text.line - 1 : text.line;
}

ModelTextFaultHandler fault_handler = nullptr;

// Hands the fault to the handler, or stops with roka's error report: "? Error: <class> error in
// file <name>" and, when there is a detail, "line L, <detail>" (or the detail alone without a
// line).
[[noreturn]] void fail(ErrorCode code, const char *error_class, int32_t line, const char *detail) {
    if (fault_handler != nullptr) {
        fault_handler(ModelTextFault{code, error_class, text.file_name, line,
                                     detail != nullptr ? detail : ""});
    }
    if (line <= 0 || detail == nullptr) {
        stop_on_file_error(code, error_class, text.file_name, detail);
    }
    char shown[340];
    std::snprintf(shown, sizeof shown, "line %d, %s", static_cast<int>(line), detail);
    stop_on_file_error(code, error_class, text.file_name, shown);
}

// "<record>, item K (<name>): <what>", short enough for one console line with its line number.
void describe(char *detail, size_t size, int32_t item_number, const char *what) {
    if (item_number > 0 && item_number <= text.item_count) {
        std::snprintf(detail, size, "%s, item %d (%s): %s", text.record,
                      static_cast<int>(item_number), text.item_name[item_number], what);
    } else {
        std::snprintf(detail, size, "%s: %s", text.record, what);
    }
}

[[noreturn]] void stop_at_item(ErrorCode code, const char *error_class, const char *what,
                               int32_t line) {
    char detail[320];
    describe(detail, sizeof detail, text.item_count, what);
    fail(code, error_class, line, detail);
}

// Control characters other than tab and the line end are no part of any constant.
bool is_control(int c) {
    return (c >= 0 && c < 0x20 && c != '\t' && c != '\n') || c == 0x7F;
}

// Names the value as written, cut to a few characters so that the report stays short.
[[noreturn]] void stop_on_bad_value(const Value &value, const char *what) {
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
    stop_at_item(kErrorDataFormat, "Data format", message, value.line);
}

int file_byte() {
    if (text.pending_count > 0) return text.pending[--text.pending_count];
    const int c = std::fgetc(text.file);
    if (c == EOF && std::ferror(text.file)) {
        fail(kErrorRead, "Read", 0, std::strerror(errno));
    }
    return c;
}

void give_back(int c) {
    if (c != EOF) text.pending[text.pending_count++] = c;
}

// A UTF-8 byte-order mark at the start of the file is read past.
void skip_byte_order_mark() {
    static const int kMark[] = {0xEF, 0xBB, 0xBF};
    int read[3];
    int32_t count = 0;
    while (count < 3 && (read[count] = file_byte()) == kMark[count]) ++count;
    if (count == 3) return;
    give_back(read[count]);
    while (count > 0) give_back(read[--count]);
}

// The next character with every line end (LF, CR LF or a lone CR) made one LF.
int line_char() {
    const int c = file_byte();
    if (c != '\r') return c;
    const int next = file_byte();
    if (next != '\n') give_back(next);
    return '\n';
}

int peek_char() {
    if (text.ahead == kNoChar) text.ahead = line_char();
    return text.ahead;
}

int take_char() {
    int c = peek_char();
    text.ahead = kNoChar;
    if (c != EOF) text.at_line_start = c == '\n';
    if (c == '\n') {
        ++text.line;
        text.column = 0;
    } else if (++text.column > kLineLimit) {
        char what[64];
        std::snprintf(what, sizeof what, "the line is longer than %d characters",
                      static_cast<int>(kLineLimit));
        stop_at_item(kErrorDataFormat, "Data format", what, text.line);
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
void read_text(Value &value) {
    value.kind = ValueKind::kText;
    take_char();
    for (int32_t taken = 0;; ++taken) {
        int c = take_char();
        if (c == EOF) {
            stop_at_item(kErrorEndOfFile, "End of file", "the file ends inside the title",
                         end_of_file_line());
        }
        if (taken == kTitleLimit) stop_on_bad_value(value, "is too long");
        if (c == '\'') {
            if (peek_char() != '\'') break;
            take_char();
        }
        if (c != '\n') keep_char(value, static_cast<char>(c));
    }
    if (!ends_value(peek_char())) stop_on_bad_value(value, "has text after its closing apostrophe");
}

// Characters up to the next separator, or up to a '*' when `stop_at_star` is set; a value too
// long to keep ends at once, so that a stream without separators is not read for ever.
void read_unquoted(Value &value, bool stop_at_star) {
    value.kind = ValueKind::kConstant;
    while (!value.cut && !ends_value(peek_char()) && !(stop_at_star && peek_char() == '*')) {
        keep_char(value, static_cast<char>(take_char()));
    }
}

// r*c or r*: the repeat count r is in `value`, the '*' is next.
void read_repeat(Value &value) {
    bool count_ok = value.length > 0 && value.length <= 6 && !value.cut;
    for (int32_t k = 0; k < value.length; ++k) count_ok = count_ok && is_digit(value.text[k]);
    value.text[value.length] = '\0';
    int32_t count = count_ok ? static_cast<int32_t>(std::atoi(value.text)) : 0;
    if (count < 1) stop_on_bad_value(value, "is not a repeat count");
    take_char();
    Value &copy = text.repeated;
    copy = Value{};
    copy.line = value.line;
    if (ends_value(peek_char())) {
        copy.kind = ValueKind::kEmpty;
    } else if (peek_char() == '\'') {
        read_text(copy);
    } else {
        read_unquoted(copy, false);
    }
    value = copy;
    text.repeat_left = count - 1;
}

// The next value of the statement, reading further lines as needed.
void next_value(Value &value) {
    value = Value{};
    if (text.slashed) {
        value.kind = ValueKind::kAbsent;
        value.line = text.line;
        return;
    }
    if (text.repeat_left > 0) {
        --text.repeat_left;
        value = text.repeated;
        return;
    }
    for (;;) {
        int c = peek_char();
        if (c == EOF) {
            stop_at_item(kErrorEndOfFile, "End of file", "the file ends inside the record",
                         end_of_file_line());
        }
        if (c != ',' && !is_blank(c)) break;
        take_char();
        if (c == ',') {
            if (text.after_comma) {
                value.kind = ValueKind::kEmpty;
                value.line = text.line;
                return;
            }
            text.after_comma = true;
        }
    }
    value.line = text.line;
    text.after_comma = false;
    if (peek_char() == '/') {
        take_char();
        text.slashed = true;
        value.kind = ValueKind::kAbsent;
    } else if (peek_char() == '\'') {
        read_text(value);
    } else {
        read_unquoted(value, true);
        if (peek_char() == '*') read_repeat(value);
    }
}

// Notes the statement's run on past a line end; the first item's value, a title's successor and
// the items after a slash cross none.
void note_run_on(const Value &value) {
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
void weigh_run_on() {
    const RunOn &run_on = text.run_on;
    if (run_on.record[0] == '\0') return;
    const RunOn &suspect = text.suspect;
    if (suspect.record[0] == '\0' || (!suspect.left_values && run_on.left_values)) {
        text.suspect = run_on;
    }
}

// Reads the next value for a new item; false when the item is to stay unchanged.
bool item_value(const char *item, Value &value) {
    if (text.item_count < kMaxStatementItems) ++text.item_count;
    text.item_name[text.item_count] = item;
    next_value(value);
    text.item_line[text.item_count] = value.kind == ValueKind::kAbsent ? text.line : value.line;
    note_run_on(value);
    if (value.kind == ValueKind::kConstant && value.cut) stop_on_bad_value(value, "is too long");
    if (value.has_control) {
        char what[48];
        std::snprintf(what, sizeof what, "holds the control character 0x%02X", value.control);
        stop_on_bad_value(value, what);
    }
    value.text[value.length] = '\0';
    return value.kind == ValueKind::kConstant || value.kind == ValueKind::kText;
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

void model_text_open(const char *file_name) {
    text = ModelText{};
    std::snprintf(text.file_name, sizeof text.file_name, "%s", file_name);
    text.line = 1;
    text.at_line_start = true;
    text.ahead = kNoChar;
    text.file = std::fopen(file_name, "r");
    if (text.file == nullptr) {
        if (errno == ENOENT) {
            fail(kErrorFileNotFound, "File not found", 0, nullptr);
        }
        fail(kErrorOpen, "Open", 0, std::strerror(errno));
    }
    skip_byte_order_mark();
}

void model_text_close() {
    if (text.file != nullptr) std::fclose(text.file);
    text.file = nullptr;
}

void statement_begin(const char *record) {
    std::snprintf(text.record, sizeof text.record, "%s", record);
    text.item_count = 0;
    text.slashed = false;
    text.after_comma = true;
    text.repeat_left = 0;
    text.after_title = false;
    text.run_on = RunOn{};
}

void statement_int(const char *item, int32_t &value) {
    Value read;
    if (!item_value(item, read)) return;
    if (read.kind == ValueKind::kText) stop_on_bad_value(read, "is a text where an integer is due");
    int32_t digits = 0;
    if (signed_digits(read.text, digits) != read.length || digits == 0) {
        stop_on_bad_value(read, "is not an integer");
    }
    errno = 0;
    long long number = std::strtoll(read.text, nullptr, 10);
    if (errno == ERANGE || number < INT32_MIN || number > INT32_MAX) {
        stop_on_bad_value(read, "is out of the range of an integer");
    }
    value = static_cast<int32_t>(number);
}

void statement_real(const char *item, float &value) {
    Value read;
    if (!item_value(item, read)) return;
    if (read.kind == ValueKind::kText) stop_on_bad_value(read, "is a text where a real is due");
    if (!is_real(read.text)) stop_on_bad_value(read, "is not a real");
    for (int32_t k = 0; k < read.length; ++k) {
        if (read.text[k] == 'D' || read.text[k] == 'd') read.text[k] = 'E';
    }
    float number = std::strtof(read.text, nullptr);
    // A non-zero constant that rounds to 0 is lost as surely as one that overflows.
    if (!std::isfinite(number) || (number == 0.0f && has_nonzero_digit(read.text))) {
        stop_on_bad_value(read, "is out of the range of a real");
    }
    value = number;
}

void statement_title(const char *item, char title[kTitleLength]) {
    Value read;
    if (!item_value(item, read)) return;
    if (read.kind != ValueKind::kText) {
        stop_on_bad_value(read, "is not a title in apostrophes");
    }
    std::memset(title, ' ', kTitleLength);
    std::memcpy(title, read.text, static_cast<size_t>(read.length));
}

void statement_end() {
    bool left_values = false;
    if (peek_char() != EOF) {
        for (int c = take_char(); c != '\n'; c = take_char()) {
            left_values = left_values || !is_blank(c);
            if (peek_char() == EOF) break;
        }
    }
    text.run_on.left_values = left_values;
    weigh_run_on();
}

bool statement_run_on_hint(char *hint, size_t size) {
    // A statement stopped inside weighs in as it stands.
    weigh_run_on();
    const RunOn &suspect = text.suspect;
    if (suspect.record[0] == '\0') return false;
    std::snprintf(
        hint, size, "%s (line %d) took its last value from line %d: a value missing there?",
        suspect.record, static_cast<int>(suspect.ended_line), static_cast<int>(suspect.last_line));
    return true;
}

void statement_refuse(int32_t item_number, const char *what) {
    // An item not read in this statement is refused as part of the statement as a whole.
    if (item_number > text.item_count) item_number = 0;
    int32_t line = text.item_line[item_number > 0 ? item_number : text.item_count];
    char detail[320];
    describe(detail, sizeof detail, item_number, what);
    fail(kErrorModel, "Model value", line, detail);
}

void model_text_set_fault_handler(ModelTextFaultHandler handler) {
    fault_handler = handler;
}
