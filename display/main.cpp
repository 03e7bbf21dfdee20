// main.cpp: the display program zorplot
#include "common/file_names.h"
#include "common/pending_files.h"
#include "display/zormain.h"

int main(int argc, char **argv) {
    ignore_file_size_signal();
    file_names_from_command_line(argc, argv);
    zormain();
    return 0;
}
