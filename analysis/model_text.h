// model_text.h: the free-format statement reader of the model file
//
// A statement starts at the beginning of the next line, takes its values in order over as
// many lines as needed, and skips the rest of the line holding its last value. Values are
// separated by blanks, tabs, a comma (blanks around it allowed) or a line end. An empty
// value (between two commas, or a comma opening the statement) leaves its item unchanged, and
// so does every item after a slash, which ends the statement. r*c stands for r copies of c,
// r* for r empty values. Every failure stops the program with the error report, or goes to
// the fault handler set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "common/error_report.h"

// Characters of the stored model title, blank-padded.
constexpr int32_t kTitleLength = 80;
// Most items one statement holds; a record of the model file may have no more.
constexpr int32_t kMaxStatementItems = 16;

// A fault that stops the reading: its error number and class ("Model value"), the file's name,
// the line it lies on (0: none, as for a file that cannot be opened) and what is wrong where
// ("record 1, item 3 (segment_total): -1 is negative"; empty for a missing file).
struct ModelTextFault {
    ErrorCode code;
    const char *error_class;
    const char *file_name;
    int32_t line;
    std::string detail;
};

// Called with every fault instead of roka's error report (null: the report). It must not
// return: a reader that hands its faults back throws from it, and closes the file.
using ModelTextFaultHandler = void (*)(const ModelTextFault &fault);
void model_text_set_fault_handler(ModelTextFaultHandler handler);

// Opens the model file for reading; a missing file is a "File not found" error.
void model_text_open(const char *file_name);
// Closes the model file.
void model_text_close();

// Starts the next statement; `record` names it in messages ("record 3 (segment 2)").
void statement_begin(const char *record);
// Reads the next item of the statement into `value`, unless it is empty or after a slash.
void statement_int(const char *item, int32_t &value);
void statement_real(const char *item, float &value);
// A character constant in apostrophes, stored in 80 blank-padded characters.
void statement_title(const char *item, char title[kTitleLength]);
// Ends the statement: the rest of the line holding its last value is skipped.
void statement_end();

// Where the reading of the model file last opened may have gone astray, for a program that adds
// it to a later error: the first statement that took its last value from a line after the one
// where it should have ended (free-format reading runs on over line ends) and left values unread
// there, else the first that ran on at all. Writes "record 1 (line 2) took its last value from
// line 3: a value missing there?" to `hint` and returns true; false when none ran on.
bool statement_run_on_hint(char *hint, size_t size);

// Stops with a "Model value" error about item `item_number` (1..) of the last statement, or
// about the statement as a whole when it is 0, naming the record, the item and its line.
[[noreturn]] void statement_refuse(int32_t item_number, const char *what);
