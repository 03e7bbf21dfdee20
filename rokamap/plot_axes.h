// plot_axes.h: a frame's box with the ticks and labels a layout chose, through PLplot
#pragma once

#include "rokamap/figure_layout.h"

// Draws the box of the current viewport as plbox does with `x_options` and `y_options`, the
// ticks at `x`'s and `y`'s steps and every numbered tick labelled by its layout's label, so that
// the labels are those the layout measured.
void draw_axes_box(const char *x_options, const AxisTicks &x, const char *y_options,
                   const AxisTicks &y);
