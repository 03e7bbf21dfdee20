// main.cpp: rokaexport, the values of a result file as CSV, JSON or VTK
#include "common/pending_files.h"
#include "rokaexport/export_command.h"

int main(int argc, char **argv) {
    ignore_file_size_signal();
    return run_export(argc, argv);
}
