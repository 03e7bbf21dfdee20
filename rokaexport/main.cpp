// main.cpp: rokaexport, the values of a result file as CSV, JSON or VTK
#include "rokaexport/export_command.h"

int main(int argc, char **argv) {
    return run_export(argc, argv);
}
