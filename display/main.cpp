// main.cpp: the display program zorplot
#include "common/file_names.h"
#include "display/zormain.h"

int main(int argc, char **argv) {
    file_names_from_command_line(argc, argv);
    zormain();
    return 0;
}
