// vector_clones.h: the mark of a routine whose loops run on the widest vector unit the CPU has
#pragma once

// GCC and Clang compile the routine once per instruction set and pick one at load time. None of
// these sets fuses a multiply with an add, so every clone gives the same bits.
#define ROKA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx", "default")))
