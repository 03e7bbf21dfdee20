// plot_device.h: PLplot's cairo device for an output format, whether this PLplot has it, the
// page the figures share, and a figure drawn into its output file
#pragma once

#include <functional>
#include <string>

#include "common/output_file.h"
#include "common/status.h"

// The cairo device that draws `format`: memcairo (the PNG is encoded from its memory), svgcairo
// or (for pdf) pdfcairo.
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
// between plinit and plend. A PNG is drawn into memory and encoded into the output's stream
// through libpng, so a failed write is an error with its reason. PLplot's vector devices write
// the file themselves and ignore write errors, so an SVG or PDF is then checked to end as a whole
// file of its format does (the closing tag, %%EOF); an error when it does not. An operation
// PLplot reports it could not do is an error too: the figure would be blank or partial.
Status write_plot(const OutputFile &output, const std::string &format,
                  const std::function<void()> &set_page, const std::function<void()> &draw);
