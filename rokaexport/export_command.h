// export_command.h: the rokaexport command line and its run
#pragma once

// Parses the command line, reads the result file and writes the chosen output. Returns the
// process exit status: 0 only when the output was written whole.
int run_export(int argc, char **argv);
