// plot_device.h: PLplot's cairo device for an output format, and whether this PLplot has it
#pragma once

#include <string>

// The cairo device that writes `format`: pngcairo, svgcairo or (for pdf) pdfcairo.
const char *device_of(const std::string &format);

// True when PLplot has the device: asked for one it lacks, it would prompt on standard input.
bool device_available(const char *device);
