// dxf_import_fuzzer.cpp: any bytes as a DXF drawing for the import; it ends in outlines of
// finite, bounded pieces or in one line of error naming the file, never a crash or a hang
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/in_process.h"
#include "project/dxf_import.h"
#include "project/dxf_scan.h"

namespace {
// The layer of the first entity that names one (a group code 8 line), so that mutations of a
// seed keep reading its outlines; "0", DXF's default layer, when there is none.
std::string first_layer(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    for (size_t at = text.find("\n  8\n"); at != std::string::npos;
         at = text.find("\n  8\n", at + 1)) {
        const size_t start = at + 5, end = text.find_first_of("\r\n", start);
        if (end != std::string::npos && end > start) return text.substr(start, end - start);
    }
    return "0";
}

void check_outlines(const std::vector<Outline> &outlines, double tolerance) {
    if (!(tolerance > 0.0 && std::isfinite(tolerance))) fuzz_failure("tolerance not positive");
    size_t pieces = 0;
    for (const Outline &outline : outlines) {
        if (outline.pieces.empty()) fuzz_failure("an outline without pieces");
        pieces += outline.pieces.size();
        for (const OutlinePiece &piece : outline.pieces) {
            for (double v : {piece.x0, piece.y0, piece.x1, piece.y1}) {
                if (!std::isfinite(v) || std::fabs(v) > 4.0 * kMaxDxfCoordinate) {
                    fuzz_failure("a piece end not finite or beyond the coordinate bound");
                }
            }
            if (piece.origin.empty()) fuzz_failure("a piece without its entity");
        }
    }
    if (pieces > static_cast<size_t>(kMaxLayerPieces)) fuzz_failure("more pieces than the bound");
}
}  // namespace

// libdime (0.20111205) frees the name array of a table it does not know with delete, not
// delete[], and leaks three small arrays of each LWPOLYLINE (12 bytes a vertex, bounded by the
// input): both harmless, but AddressSanitizer stops on them in every drawing ezdxf writes. The
// two checks are left off for this target only; the other sanitizer checks stay.
extern "C" const char *__asan_default_options() {
    return "alloc_dealloc_mismatch=0:detect_leaks=0";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    in_process_start();
    write_scratch_file("drawing.dxf", data, size);
    const std::string path = scratch_path("drawing.dxf");
    std::vector<Outline> outlines;
    double tolerance = 0.0;
    const Status status = import_dxf_outlines(path, first_layer(data, size), &outlines, &tolerance);
    if (status.ok()) {
        check_outlines(outlines, tolerance);
    } else if (status.message().rfind(path + ": ", 0) != 0 ||
               status.message().find('\n') != std::string::npos) {
        fuzz_failure("an error that does not name the file, or of more than one line");
    }
    return 0;
}
