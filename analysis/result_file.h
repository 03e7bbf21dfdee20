// result_file.h: the result file of the analysis, written pass by pass
#pragma once

// Names the result file through the dialogue (unit 7), opens the new file that will take its
// place and writes the start byte. Until it is closed, an error report removes the new file
// and leaves an earlier result file as it was.
void open_result_file();
// Appends the records of the current pass: at pass 0 the run header and the element data
// first, then the results at every point.
void write_results();
// Appends the end byte, closes the file and puts it in place of the result file.
void close_result_file();
