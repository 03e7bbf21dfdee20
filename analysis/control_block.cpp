// control_block.cpp: the one ControlBlock of the program, zero-filled at start
#include "analysis/control_block.h"

ControlBlock control;

void reset_control_block() {
    control = ControlBlock{};
}
