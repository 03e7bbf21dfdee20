// error_report.h: the error report with which both programs stop on a failure
#pragma once

#include <cstdint>

// Error numbers shown after "  Error Code"; the process exit status is 1 for all of them.
enum ErrorCode : int32_t {
    kErrorFileNotFound = 10,  // a file to be read does not exist
    kErrorOpen = 11,          // a file cannot be opened or created
    kErrorRead = 12,          // a read failed or met the physical end of the file
    kErrorWrite = 13,         // a write failed
    kErrorEndOfInput = 14,    // standard input ended while a file name was asked for
    kErrorDataFormat = 20,    // a value in the model file is not a constant of its kind
    kErrorEndOfFile = 21,     // the model file ends inside a statement
    kErrorModel = 22,         // a model value the analysis cannot work with
    kErrorRecordFormat = 30,  // the result file is not in the record framing
    kErrorShortRecord = 31,   // a result record holds fewer values than requested
    kErrorNumerical = 40,     // a numerical fault during a pass
    kErrorDisplayLost = 50,   // the connection to the window system was lost
};

// Process exit status after an error report.
constexpr int kErrorExitStatus = 1;

// "? Error: <class> error in file <name>", an optional detail line, "  Error Code" and the
// number; then the program ends with a non-zero status.
[[noreturn]] void stop_on_file_error(ErrorCode code, const char *error_class, const char *file_name,
                                     const char *detail);
// "? Error: <message>", "  Error Code" and the number; then the program ends.
[[noreturn]] void stop_on_error(ErrorCode code, const char *message);

// Called just before the process ends on an error, so that open files can be closed or
// removed; none by default.
void set_error_cleanup(void (*cleanup)());
