#!/usr/bin/env bash
# run-tests.sh: builds everything and runs every test (unit tests, whole-program runs, the
# window under a virtual X server).
source "$(dirname "${BASH_SOURCE[0]}")/setup-build.sh"

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"
