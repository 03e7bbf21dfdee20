// vector_clones.h: the mark of a routine whose loops run on the widest vector unit the CPU has
#pragma once

// GCC compiles the routine once per instruction set and picks one at load time. The build keeps
// every multiply-add unfused (-ffp-contract=off; the AVX-512 set has fused ones), so every clone
// gives the same bits. Clang (14) is left to
// the default set: a call from another file goes either to a missing symbol or, with the mark
// on the declaration, to the clone resolver as if it were the routine, which returns garbage.
// Off x86 there are no clones: the routine is compiled once for the target's own set, unfused
// as well, so it too gives the same bits.
#if defined(__clang__) || !(defined(__x86_64__) || defined(__i386__))
#define ROKA_VECTOR_CLONES
#else
#define ROKA_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx", "default")))
#endif
