// plot_device.cpp: PLplot's cairo device for an output format, whether this PLplot has it, the
// page the figures share, and a figure drawn into its output file
#include "rokamap/plot_device.h"

#include <plplot.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {
// Resolution of the PNG figures.
constexpr PLFLT kPngDpi = 200.0;

// The last bytes of a file, at most `count`; empty when it cannot be read.
std::string file_tail(const std::string &path, long count) {
    std::FILE *file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "";
    std::string tail;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long size = std::ftell(file);
        const long start = std::max(0L, size - count);
        if (size > 0 && std::fseek(file, start, SEEK_SET) == 0) {
            tail.resize(static_cast<size_t>(size - start));
            tail.resize(std::fread(tail.data(), 1, tail.size(), file));
        }
    }
    std::fclose(file);
    return tail;
}

// True when `tail` ends with `end` and then only blanks and line ends.
bool ends_with_mark(const std::string &tail, const std::string &end) {
    const size_t at = tail.rfind(end);
    return at != std::string::npos &&
           tail.find_first_not_of(" \r\n", at + end.size()) == std::string::npos;
}

// True when the file PLplot wrote ends as a whole file of its format does.
bool complete_file(const std::string &path, const std::string &format) {
    const std::string tail = file_tail(path, 64);
    if (format == "png") {
        const std::string end("IEND\xae\x42\x60\x82", 8);
        return tail.size() > end.size() &&
               tail.compare(tail.size() - end.size(), end.size(), end) == 0;
    }
    return ends_with_mark(tail, format == "svg" ? "</svg>" : "%%EOF");
}
}  // namespace

const char *device_of(const std::string &format) {
    if (format == "png") return "pngcairo";
    if (format == "svg") return "svgcairo";
    return "pdfcairo";
}

bool device_available(const char *device) {
    // PLplot fills the caller's arrays, `count` entries at most.
    const char *menu_entries[128];
    const char *name_entries[128];
    const char **menus = menu_entries;
    const char **names = name_entries;
    int count = 128;
    plgDevs(&menus, &names, &count);
    for (int n = 0; n < count; ++n) {
        if (std::strcmp(names[n], device) == 0) return true;
    }
    return false;
}

Status plot_device_ready(const std::string &format, const std::string &path) {
    if (device_available(device_of(format))) return Status();
    return Status::error(std::string("PLplot has no ") + device_of(format) + " device for " + path +
                         " (install plplot-driver-cairo)");
}

void set_plot_page(const std::string &format, double width, double height) {
    const PLFLT dpi = format == "png" ? kPngDpi : 72.0;
    plspage(dpi, dpi, static_cast<PLINT>(width * dpi), static_cast<PLINT>(height * dpi), 0, 0);
    plscolbg(255, 255, 255);
}

Status write_plot(const OutputFile &output, const std::string &format,
                  const std::function<void()> &set_page, const std::function<void()> &draw) {
    const Status ready = plot_device_ready(format, output.path());
    if (!ready.ok()) return ready;
    // PLplot opens the new file by its name and writes it through a stream of its own.
    const std::string name = output.writing_name();
    plsdev(device_of(format));
    plsfnam(name.c_str());
    set_page();
    plinit();
    draw();
    plend();
    // A device or a pipe written directly cannot be read back.
    if (!output.writes_directly() && !complete_file(name, format)) {
        return Status::error(output.path() + ": PLplot did not write it whole");
    }
    return Status();
}
