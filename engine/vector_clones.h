// vector_clones.h: the mark of a routine whose loops run on the widest vector unit the CPU has
#pragma once

// GCC compiles the routine once per instruction set and picks one at load time. None of these
// sets fuses a multiply with an add, so every clone gives the same bits. Clang (14) is left to
// the default set: a call from another file goes either to a missing symbol or, with the mark
// on the declaration, to the clone resolver as if it were the routine, which returns garbage.
#if defined(__clang__)
#define ROKA_VECTOR_CLONES
#else
#define ROKA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx", "default")))
#endif
