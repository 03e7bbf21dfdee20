// plot_device.cpp: PLplot's cairo device for an output format, and whether this PLplot has it
#include "rokamap/plot_device.h"

#include <plplot.h>

#include <cstring>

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
