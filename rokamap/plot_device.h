// plot_device.h: PLplot's cairo device for an output format, whether this PLplot has it, the
// page the figures share, and a figure drawn into its output file
#pragma once

#include <functional>
#include <string>

#include "common/output_file.h"
#include "common/status.h"

// The cairo device that writes `format`: pngcairo, svgcairo or (for pdf) pdfcairo.
const char *device_of(const std::string &format);

// True when PLplot has the device: asked for one it lacks, it would prompt on standard input.
bool device_available(const char *device);

// An error naming `path` and the package that brings the device when PLplot lacks that of
// `format`.
Status plot_device_ready(const std::string &format, const std::string &path);

// The page of a figure of `width` x `height` inches: PNG at 200 pixels per inch, the vector
// formats at 72 points per inch; a white background. Before plinit.
void set_plot_page(const std::string &format, double width, double height);

// Draws a figure in `format` into the open `output`: `set_page` runs before plinit, `draw`
// between plinit and plend. PLplot's cairo devices ignore write errors, so the file is then
// checked to end as a whole file of its format does (a PNG's IEND chunk, an SVG's closing tag, a
// PDF's %%EOF); an error when it does not.
Status write_plot(const OutputFile &output, const std::string &format,
                  const std::function<void()> &set_page, const std::function<void()> &draw);
