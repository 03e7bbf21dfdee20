// terminal.h: the key mode of a terminal on standard input, put back however the program ends
#pragma once

// When standard input is a terminal: switches it to key mode (no line editing, no echo,
// reads that do not wait) and arranges that its settings are restored at exit, on every
// signal that ends the process, and while the process is stopped (Ctrl-Z); key mode returns
// when the process continues. Nothing happens for any other standard input.
void terminal_enter_key_mode();
