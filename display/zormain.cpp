// zormain.cpp: the display program's main routine: start-up and the frame sequence
#include "display/zormain.h"

#include <cmath>
#include <cstring>

#include "display/frame_setup.h"
#include "display/plots.h"
#include "display/prompts.h"
#include "display/result_data.h"
#include "display/scale_steps.h"
#include "display/uread.h"
#include "graphics/lumex.h"

ResultData results;
DisplayState display_state;

namespace {
// Pixel rectangles (left, top, right, bottom, inclusive) on the 640 x 400 screen: the single
// frame, the four quarters in drawing order, and the prompt strip.
constexpr int32_t vport[6][4] = {
    {0, 0, 639, 366},   {0, 0, 319, 183},     {320, 0, 639, 183},
    {0, 184, 319, 366}, {320, 184, 639, 366}, {0, 366, 639, 399},
};
constexpr int32_t kFullFrame = 0;
constexpr int32_t kPromptStrip = 5;
// Graphics device code of the 640 x 400 two-colour screen.
constexpr int32_t kDevice = 3;
// Colour of boxes, outlines, bars and crosses; titles use colour 3.
constexpr int32_t kLineColor = 1;
constexpr int16_t kTitleColor = 3;
// Text row and column given to the prompts.
constexpr int32_t kPromptRow = 24;
constexpr int32_t kPromptColumn = 0;
// Displacement factor per magnification step, and the bar's change per step.
constexpr float kDisplacementFactor = 1.0f;
constexpr float kBarStep = 0.1f;
// Stress-cross fraction at the start of a stress frame, and its factor per step.
constexpr float kStartFraction = 0.1f;
constexpr double kFractionFactor = 2.0;
// Drawings of the displacement frame in the four-frame layout.
constexpr int32_t kAutoSteps = 3;

// The steps A to J of the frame sequence.
enum class Step {
    kRestart,             // A: blank the screen
    kBoundaryFrame,       // B: frame 1
    kEnterDisplacements,  // C: displaced positions start on the points
    kDisplacementFrame,   // D: frame 2
    kEnterStresses,       // E
    kStressFrame,         // F: frame 3
    kEnterFailures,       // G
    kFailureFrame,        // H: frame 4
    kFinalPrompt,         // I
    kEnd,                 // J
};

void title(const char *text) {
    const int32_t length = static_cast<int32_t>(std::strlen(text));
    wstrng(text, length, static_cast<int16_t>(display_state.itrow + 1),
           static_cast<int16_t>(display_state.itcol), kTitleColor);
}

// Viewport, frame box, title and boundary: the common start of every frame.
void frame_start(int32_t quarter, const char *text) {
    SELPIC(display_state.layout, vport[kFullFrame], vport[quarter], results.point_x,
           results.point_y, results.npt, display_state.xmin, display_state.ymin, display_state.xmax,
           display_state.ymax, display_state.itrow, display_state.itcol);
    const int32_t one = 1;
    grid(one, one, static_cast<int16_t>(kLineColor));
    title(text);
    segvec(results.point_x, results.point_y, results.elem_len, results.norm_y, results.norm_x,
           results.element_count, kLineColor);
}

void reference_bar() {
    const float along_y = 1.0f;
    const float along_x = 0.0f;
    segvec(&display_state.xleg, &display_state.yleg, &display_state.barlen, &along_y, &along_x, 1,
           kLineColor);
}

// The frame prompt, only in the single-frame layout; it replaces kstep by the key.
void frame_prompt() {
    if (display_state.layout == 1)
        PRMPT1(vport[kPromptStrip], display_state.kstep, kPromptRow, kPromptColumn);
}

// After a frame's prompt: PrtSc and the scale keys redraw the frame, ESC moves on.
Step after_prompt(Step same, Step next) {
    if (display_state.kstep == kStoredPrintScreen) {
        display_state.kstep = 0;
        return same;
    }
    return display_state.kstep != 0 ? same : next;
}

Step boundary_frame() {
    frame_start(1, "BOUNDARY SEGMENTS");
    // The legend sits near the lower left corner of the window, since ymin is at the top.
    const double small = 0.15f;
    const double large = 0.85f;
    display_state.xleg =
        static_cast<float>(small * display_state.xmax + large * display_state.xmin);
    display_state.yleg =
        static_cast<float>(large * display_state.ymax + small * display_state.ymin);
    reference_bar();
    frame_prompt();
    if (display_state.kstep < 0) return Step::kRestart;
    if (display_state.kstep == kStoredPrintScreen) {
        display_state.kstep = 0;
        return Step::kRestart;
    }
    // RET or ESC (or no prompt) carries kstep as the displacement frame's first step.
    return Step::kEnterDisplacements;
}

Step displacement_frame() {
    wsincr(results.disp_x, results.disp_y, display_state.xd, display_state.yd, kDisplacementFactor,
           results.npt, display_state.kstep);
    display_state.barlen = static_cast<float>(display_state.kstep * static_cast<double>(kBarStep) +
                                              display_state.barlen);
    frame_start(2, "DISPLACEMENTS");
    segvec(display_state.xd, display_state.yd, results.elem_len, results.norm_y, results.norm_x,
           results.element_count, kLineColor);
    reference_bar();
    display_state.nauto = display_state.nauto - 1;
    display_state.kstep = display_state.nauto > 0 ? 1 : 0;
    frame_prompt();
    return after_prompt(Step::kDisplacementFrame, Step::kEnterStresses);
}

// Frames 3 and 4: crosses at every point off the boundary, or only at the failed ones.
void stress_frame(int32_t quarter, const char *text, bool failed_only) {
    display_state.sfrac =
        static_cast<float>(std::pow(kFractionFactor, display_state.kstep) * display_state.sfrac);
    frame_start(quarter, text);
    vscale(results.stress_1, display_state.ymax, display_state.ymin, display_state.sscale,
           display_state.sfrac, results.npt);
    // With a largest stress_1 of zero there is no scale: the frame keeps its box and title only.
    if (display_state.sscale != 0.0f) {
        const float direction = 0.0f;
        psvec1(&display_state.xleg, &display_state.yleg, &display_state.sleg, &display_state.sleg,
               &direction, display_state.sscale, 0, 1, kLineColor, kLineColor);
        if (failed_only) {
            psvec2(results.point_x, results.point_y, results.stress_1, results.stress_3,
                   results.stress_dir, results.strength_ratio, results.fail_angle,
                   display_state.sscale, results.element_count, results.npt, kLineColor,
                   kLineColor);
        } else {
            psvec1(results.point_x, results.point_y, results.stress_1, results.stress_3,
                   results.stress_dir, display_state.sscale, results.element_count, results.npt,
                   kLineColor, kLineColor);
        }
    }
    title(text);
    frame_prompt();
}

Step final_prompt() {
    PRMPT2(vport[kPromptStrip], display_state.kstep, kPromptRow, kPromptColumn);
    switch (display_state.kstep) {
        case kStoredBackspace:
            display_state.layout = std::abs(display_state.layout - 1);
            display_state.kstep = 0;
            return Step::kRestart;
        case kStoredPrintScreen:
            display_state.kstep = 0;
            return Step::kFailureFrame;
        case kStoredReturn:
            return Step::kRestart;
        default:
            return Step::kEnd;
    }
}

Step run_step(Step step) {
    switch (step) {
        case Step::kRestart:
            vclear();
            return Step::kBoundaryFrame;
        case Step::kBoundaryFrame:
            return boundary_frame();
        case Step::kEnterDisplacements:
            wscopy(results.point_x, results.point_y, display_state.xd, display_state.yd,
                   results.npt);
            display_state.nauto = kAutoSteps;
            return Step::kDisplacementFrame;
        case Step::kDisplacementFrame:
            return displacement_frame();
        case Step::kEnterStresses:
            display_state.barlen = kBarStep;
            display_state.sfrac = kStartFraction;
            return Step::kStressFrame;
        case Step::kStressFrame:
            stress_frame(3, "PRINCIPAL STRESSES", false);
            return after_prompt(Step::kStressFrame, Step::kEnterFailures);
        case Step::kEnterFailures:
            display_state.sfrac = kStartFraction;
            return Step::kFailureFrame;
        case Step::kFailureFrame:
            stress_frame(4, "FAILURE ZONES", true);
            return after_prompt(Step::kFailureFrame, Step::kFinalPrompt);
        case Step::kFinalPrompt:
            return final_prompt();
        case Step::kEnd:
            break;
    }
    return Step::kEnd;
}
}  // namespace

void zormain() {
    display_state.barlen = 0.1f;
    display_state.sleg = 10.0f;
    display_state.layout = 0;
    display_state.kstep = 0;
    UREAD(results.elem_len, results.norm_y, results.norm_x, results.point_x, results.point_y,
          results.disp_x, results.disp_y, results.stress_1, results.stress_3, results.stress_dir,
          results.strength_ratio, results.fail_angle, results.last_pass, results.element_count,
          results.nrec, results.npt);
    int32_t device_code = kDevice;
    fginit(device_code);
    setpal(0, 1);

    for (Step step = Step::kRestart; step != Step::kEnd;) step = run_step(step);

    char message[40];
    std::memset(message, ' ', sizeof message);
    fgend(message);
}
