// main.cpp: the analysis program roka
#include "analysis/run_analysis.h"
#include "common/file_names.h"
#include "common/pending_files.h"

int main(int argc, char **argv) {
    ignore_file_size_signal();
    file_names_from_command_line(argc, argv);
    run_analysis();
    return 0;
}
