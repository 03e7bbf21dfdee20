// model_text.h: the free-format statement reader of the model file
//
// A statement starts at the beginning of the next line, takes its values in order over as
// many lines as needed, and skips the rest of the line holding its last value. Values are
// separated by blanks, tabs, a comma (blanks around it allowed) or a line end. An empty
// value (between two commas, or a comma opening the statement) leaves its item unchanged, and
// so does every item after a slash, which ends the statement. r*c stands for r copies of c,
// r* for r empty values.
//
// All of a reading's state is the caller's ModelText. A routine that fails stores the fault
// there and returns false; the caller returns false in turn, and the program (or the library
// routine) at the top decides what a fault becomes: roka's error report, or a returned status.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "common/error_report.h"
#include "common/file_names.h"

// Characters of the stored model title, blank-padded.
constexpr int32_t kTitleLength = 80;
// Most items one statement holds; a record of the model file may have no more.
constexpr int32_t kMaxStatementItems = 16;
// Longest constant kept, in characters: a title keeps its first 80, a number may not be longer.
constexpr int32_t kValueSize = 80;

// The fault that stopped the reading: its error number and class ("Model value"), the line it
// lies on (0: none, as for a file that cannot be opened) and what is wrong where ("record 1,
// item 3 (segment_total): -1 is negative"; empty for a missing file).
struct ModelTextFault {
    ErrorCode code;
    const char *error_class;
    int32_t line;
    char detail[320];
};

enum class ValueKind {
    kConstant,  // a number (or anything else written without apostrophes)
    kText,      // a character constant in apostrophes
    kEmpty,     // nothing between two commas, or r*
    kAbsent,    // after the slash that ended the statement
};

// One value of a statement as written in the file.
struct StatementValue {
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

// State of the model file and of the statement being read; zero-filled before the first use.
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
    // Character read ahead and not yet taken, or none.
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
    StatementValue repeated;
    // True when the statement's last value so far was a title.
    bool after_title;
    // How the current statement ran on, if it did.
    RunOn run_on;
    // The statement to blame for a later error: the first that ran on and left values unread,
    // else the first that ran on.
    RunOn suspect;
    // True once a routine has failed: every later character reads as the end of the file.
    bool failed;
    // The first fault, when `failed`.
    ModelTextFault fault;
};

// Opens the model file for reading; a missing file is a "File not found" fault.
[[nodiscard]] bool model_text_open(ModelText &text, const char *file_name);
// Closes the model file, if open.
void model_text_close(ModelText &text);

// Starts the next statement; `record` names it in messages ("record 3 (segment 2)").
void statement_begin(ModelText &text, const char *record);
// Reads the next item of the statement into `value`, unless it is empty or after a slash.
[[nodiscard]] bool statement_int(ModelText &text, const char *item, int32_t &value);
[[nodiscard]] bool statement_real(ModelText &text, const char *item, float &value);
// A character constant in apostrophes, stored in 80 blank-padded characters.
[[nodiscard]] bool statement_title(ModelText &text, const char *item, char title[kTitleLength]);
// Ends the statement: the rest of the line holding its last value is skipped.
[[nodiscard]] bool statement_end(ModelText &text);

// Where the reading may have gone astray, for a reader that adds it to its fault: the first
// statement that took its last value from a line after the one where it should have ended
// (free-format reading runs on over line ends) and left values unread there, else the first
// that ran on at all. Writes "record 1 (line 2) took its last value from line 3: a value
// missing there?" to `hint` and returns true; false when none ran on.
bool statement_run_on_hint(ModelText &text, char *hint, size_t size);

// Stores a "Model value" fault about item `item_number` (1..) of the last statement, or about
// the statement as a whole when it is 0, naming the record, the item and its line; returns
// false.
[[nodiscard]] bool statement_refuse(ModelText &text, int32_t item_number, const char *what);

// roka's end of a failed reading: "? Error: <class> error in file <name>" and, when there is a
// detail, "line L, <detail>" (or the detail alone without a line), then the program stops.
[[noreturn]] void stop_on_model_text_fault(const ModelText &text);
