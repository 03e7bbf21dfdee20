#!/usr/bin/env bash
# run-sanitizer-tests.sh: builds everything with clang's AddressSanitizer and
# UndefinedBehaviorSanitizer, without recovery, into build-asan/ and runs the whole test suite
# there, the window tests under Xvfb included. Any sanitizer report fails the test it is in.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build-asan"

if ! command -v clang++-14 >/dev/null 2>&1; then
    echo "clang++-14 is missing: run scripts/setup-build.sh as root first (Debian clang-14)" >&2
    exit 1
fi

# Uninitialised locals get a pattern, so that a value read before it was set shows up as a
# wild index or size that the sanitizers catch, whatever the stack held before.
flags="-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
flags="$flags -ftrivial-auto-var-init=pattern"
CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROCK_BUILD_PYTHON=OFF \
    -DROCK_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS="$flags" ${ROCK_CMAKE_OPTIONS:-} \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}"

# libdime (0.20111205), which reads the project files' drawings, frees an array it made with new[]
# through delete and keeps a few bytes of every polyline vertex for good: both its own, in a
# library the sanitizers do not instrument, and both harmless. The mismatch check is off (ASan
# cannot suppress it for one library); its leaks are suppressed by name.
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:alloc_dealloc_mismatch=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS="suppressions=$ROOT/scripts/leak-suppressions.txt:print_suppressions=0"
# The window library loads Mesa to choose a visual and unloads it before the process ends;
# LeakSanitizer would then take Mesa's blocks still in use for leaks of an unknown module,
# which no suppression can name. Loaded from the start, Mesa stays mapped and its blocks
# reachable, so the window programs are checked for leaks like the rest.
mesa=(/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0 /usr/lib/x86_64-linux-gnu/dri/swrast_dri.so)
if [ -e "${mesa[0]}" ] && [ -e "${mesa[1]}" ]; then export LD_PRELOAD="${mesa[*]}"; fi

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"
