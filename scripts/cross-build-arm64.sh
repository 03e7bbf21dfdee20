#!/usr/bin/env bash
# cross-build-arm64.sh: builds roka and the engine library for arm64 with Debian's cross compiler,
# the portable path without the AVX files, into build-arm64/. Installs what it needs as root
# (the cross compiler and SLEEF for arm64); otherwise prints the commands to run first.
# Usage: cross-build-arm64.sh [HOST_ROKA]
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build-arm64"

packages=(g++-aarch64-linux-gnu libsleef-dev:arm64)
source "$ROOT/scripts/ensure-packages.sh"
ensure_packages --arch arm64 "${packages[@]}"

# ROCK_CMAKE_OPTIONS: further configure options (CI turns warnings into errors).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/aarch64-linux-gnu.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROCK_ROKA_ONLY=ON ${ROCK_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$BUILD" -j "$(nproc)" --target engine analysis roka

# The AVX files must be left out, and the program must be an arm64 one.
if find "$BUILD" -name 'slot_math_avx*.o' | grep -q .; then
    echo "FAIL: the AVX files were compiled for arm64" >&2
    exit 1
fi
aarch64-linux-gnu-readelf -h "$BUILD/roka" | grep -q 'Machine: *AArch64' || {
    echo "FAIL: $BUILD/roka is not an arm64 program" >&2
    exit 1
}
echo "Built for arm64: the engine and analysis libraries and roka ($BUILD/roka)."

# With qemu-aarch64 and the host's roka (argument 1, or build/'s), every example must give the
# same result bytes on both.
host_roka=$(realpath -m "${1:-$ROOT/build/roka}")
if ! command -v qemu-aarch64 >/dev/null 2>&1; then
    echo "qemu-aarch64 is not installed (Debian package qemu-user): the arm64 roka was not run."
    exit 0
fi
[ -x "$host_roka" ] || { echo "No host roka at $host_roka: the arm64 roka was not run."; exit 0; }
work=$(mktemp -d -t cross_arm64_XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
for model in "$ROOT"/examples/*.dat; do
    cp "$model" m.dat
    "$host_roka" m.dat host.res >/dev/null
    qemu-aarch64 -L /usr/aarch64-linux-gnu "$BUILD/roka" m.dat arm.res >/dev/null
    cmp host.res arm.res || { echo "FAIL: $(basename "$model") gives other bytes on arm64" >&2; exit 1; }
done
echo "arm64 roka under qemu: every example gives the same result bytes as the host's roka."
