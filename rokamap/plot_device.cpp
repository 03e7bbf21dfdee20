// plot_device.cpp: PLplot's cairo device for an output format, whether this PLplot has it, and
// the page the figures share
#include "rokamap/plot_device.h"

#include <plplot.h>

#include <cstdio>
#include <cstring>

namespace {
// Resolution of the PNG figures.
constexpr PLFLT kPngDpi = 200.0;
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

bool plot_device_ready(const std::string &format, const std::string &path) {
    if (device_available(device_of(format))) return true;
    std::fprintf(stderr, "rokamap: PLplot has no %s device for %s (install plplot-driver-cairo)\n",
                 device_of(format), path.c_str());
    return false;
}

void set_plot_page(const std::string &format, double width, double height) {
    const PLFLT dpi = format == "png" ? kPngDpi : 72.0;
    plspage(dpi, dpi, static_cast<PLINT>(width * dpi), static_cast<PLINT>(height * dpi), 0, 0);
    plscolbg(255, 255, 255);
}
