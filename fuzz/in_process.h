// in_process.h: what the fuzz targets share to run a program of the package in-process: a
// private scratch folder, the command line, quiet consoles and a way back from error stops
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Once per process: makes a private scratch folder under $TMPDIR (removed at exit), sends
// the console to /dev/null and answers every prompt with the end of input, so that nothing
// is written into the working tree and no run waits for a reply.
void in_process_start();
// Empties the scratch folder: every run starts without the files of the one before.
void clear_scratch_folder();
// Names of the files in the scratch folder, sorted.
std::vector<std::string> scratch_files();
// Full path of the file `name` of the scratch folder.
std::string scratch_path(const char *name);
// Writes `data` into the file `name` of the scratch folder; aborts when it cannot, since
// every input after it would be judged on the wrong file.
void write_scratch_file(const char *name, const uint8_t *data, size_t size);
// Starts the file-name dialogue afresh with this command-line text after the program name.
void set_command_line(const char *text);
// Makes the scratch folder the working folder, and the fuzzer's own again: for a program that
// returns its status, so that its relative names land in the scratch folder.
void enter_scratch_folder();
void leave_scratch_folder();
// For roka and zorplot, which stop on an error: runs `body` in the scratch folder (so short
// relative names fit the command line, and screenshots land there) with the error report's exit
// turned into a jump back here: true when the body returned, false when it stopped with an error
// report.
bool run_until_error_stop(void (*body)());
// Aborts with the message on standard error, so that libFuzzer keeps the input.
[[noreturn]] void fuzz_failure(const char *what);
