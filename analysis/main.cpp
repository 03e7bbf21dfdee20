// main.cpp: the analysis program roka
#include "analysis/run_analysis.h"
#include "common/file_names.h"

int main(int argc, char **argv) {
    file_names_from_command_line(argc, argv);
    run_analysis();
    return 0;
}
