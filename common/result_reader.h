// result_reader.h: reads a whole result file pass by pass, refusing what does not fit
//
// The order is fixed: result_open (start byte and run header), result_read_elements, then
// result_read_pass once per pass 0..last_pass, and result_close; the strict checks declared
// last may come between. A refusal gives a status and
// a short text instead of ending the program, so that each program reports it in its own way.
#pragma once

#include <cstdint>
#include <cstdio>

#include "common/result_records.h"

enum class ResultStatus {
    kOk,
    kNotFound,     // no file of the name
    kOpenFailed,   // the file exists but cannot be opened
    kReadFailed,   // the file opens but cannot be read (a directory, for one)
    kEndOfFile,    // the file ends before all records were read, or is empty
    kBadFraming,   // not in the record framing of a result file
    kShortRecord,  // a record holds fewer values than it must
    kBadCount,     // a negative count in the run header, or one that does not fit
    kTooMuchData,  // more elements or points than the reader was asked to hold
    kNotFinite,    // a stored value is not a finite number (refused only when checked)
};

// Points without limit, for a reader that holds a pass at a time.
constexpr int64_t kNoPointLimit = INT64_MAX;

struct ResultReader {
    // The open file; null before result_open and after result_close.
    std::FILE *file;
    // Its record framing.
    RecordReader records;
    // The run header, once result_open has read it.
    RunHeader header;
    // Point records read so far.
    int32_t passes_read;
    // What result_open gave; the records are read only after kOk, so that a refused header
    // never sizes a read.
    ResultStatus opened;
    // What the last refusal was, for the error report.
    char text[160];
};

// Opens `path`, checks the start byte and reads the run header. Refuses negative counts, more
// than kMaxElements elements, and more than `point_limit` points in all passes.
ResultStatus result_open(ResultReader &reader, const char *path, int64_t point_limit);
// Reads the element record: header.element_count entries of `elements`.
ResultStatus result_read_elements(ResultReader &reader, ElementValues *elements);
// Reads the next pass's point record: header.element_count entries of `points`.
ResultStatus result_read_pass(ResultReader &reader, PointValues *points);
// Closes the file; anything after the last point record is not read.
void result_close(ResultReader &reader);

// The strict checks, for a reader that takes only a whole and exact file. Each refusal sets
// `text` as the reads do.
//
// After result_read_elements or result_read_pass: the record holds no more values than the
// run header counts (the reads themselves skip any that are left).
ResultStatus result_check_record_end(ResultReader &reader);
// After the last point record: the end byte follows it, and nothing follows the end byte.
ResultStatus result_read_end(ResultReader &reader);
// Every value just read is finite: the element record's, or the last point record's.
ResultStatus result_check_elements_finite(ResultReader &reader, const ElementValues *elements);
ResultStatus result_check_points_finite(ResultReader &reader, const PointValues *points);
