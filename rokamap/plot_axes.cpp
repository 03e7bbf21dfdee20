// plot_axes.cpp: a frame's box with the ticks and labels a layout chose, through PLplot
#include "rokamap/plot_axes.h"

#include <plplot.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {
struct BoxTicks {
    const AxisTicks *x, *y;
};

// PLplot's label hook: the layout's label of the tick at `value`.
void tick_label(PLINT axis, PLFLT value, char *label, PLINT length, PLPointer data) {
    const BoxTicks &box = *static_cast<const BoxTicks *>(data);
    const AxisTicks &ticks = axis == PL_X_AXIS ? *box.x : *box.y;
    for (size_t k = 0; k < ticks.values.size(); ++k) {
        if (std::fabs(ticks.values[k] - value) <= 1e-6 * ticks.step) {
            std::snprintf(label, static_cast<size_t>(length), "%s", ticks.labels[k].c_str());
            return;
        }
    }
    label[0] = '\0';
}
}  // namespace

void draw_axes_box(const char *x_options, const AxisTicks &x, const char *y_options,
                   const AxisTicks &y) {
    BoxTicks ticks{&x, &y};
    plslabelfunc(tick_label, &ticks);
    plbox((std::string(x_options) + "o").c_str(), x.step, 0, (std::string(y_options) + "o").c_str(),
          y.step, 0);
    plslabelfunc(nullptr, nullptr);
}
