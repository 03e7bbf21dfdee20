// print_screen.h: the print-screen service, a PNG file of the screen
#pragma once

// Saves the screen as zorplot-NNN.png in the current directory under the first number whose
// file does not exist, and reports the name, or why it failed, on standard error.
void print_screen_png();
