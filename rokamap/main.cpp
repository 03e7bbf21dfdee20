// main.cpp: rokamap, maps of the strength factor, stresses and displacements around openings
#include "common/pending_files.h"
#include "engine/blas_threads.h"
#include "rokamap/map_options.h"
#include "rokamap/map_run.h"
#include "rokamap/model_conversion.h"

int main(int argc, char **argv) {
    ignore_file_size_signal();
    stop_idle_blas_threads();
    MapOptions options;
    const int status = parse_map_options(argc, argv, options);
    if (status >= 0) return status;
    return options.convert ? convert_model(options) : run_map(options);
}
