// result_file.h: the result file of the analysis, written pass by pass
#pragma once

// Names the result file through the dialogue (unit 7), creates or empties it and writes its
// start byte. Until it is closed, an error report closes it first so that what was written
// stays on disk.
void open_result_file();
// Appends the records of the current pass: at pass 0 the run header and the element data
// first, then the results at every point.
void write_results();
// Appends the end byte and closes the file.
void close_result_file();
