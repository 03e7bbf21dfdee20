// zormain.h: the display program's main routine
#pragma once

// Loads the result file, starts graphics and runs the frame sequence until ESC at the final
// prompt; returns after the closing line "ZOR exit".
void zormain();
