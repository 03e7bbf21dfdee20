// plot_device.h: PLplot's cairo device for an output format, whether this PLplot has it, and the
// page the figures share
#pragma once

#include <string>

// The cairo device that writes `format`: pngcairo, svgcairo or (for pdf) pdfcairo.
const char *device_of(const std::string &format);

// True when PLplot has the device: asked for one it lacks, it would prompt on standard input.
bool device_available(const char *device);

// True when the device of `format` is there; otherwise false, with a message naming `path` and
// the package that brings the device.
bool plot_device_ready(const std::string &format, const std::string &path);

// The page of a figure of `width` x `height` inches: PNG at 200 pixels per inch, the vector
// formats at 72 points per inch; a white background. Before plinit.
void set_plot_page(const std::string &format, double width, double height);
