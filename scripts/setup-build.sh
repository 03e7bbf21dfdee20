# setup-build.sh: installs what the build needs (as root) and builds into build/.
# Sourced by the two commands of the README; leaves ROOT and BUILD set.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"

# libcli11-dev: rokaexport's and rokamap's command lines; python3-pandas, python3-vtk9 and
# locales: their tests read the outputs back with pandas and VTK and build a decimal-comma locale;
# libplplot-dev, plplot-driver-cairo and fonts-dejavu-core: rokamap's figures; libsleef-dev: the
# engine's vector logarithms and arctangents; libopenblas-dev: LAPACK and BLAS for rokamap's
# solvers (threaded OpenBLAS); libx11-dev: zorplot's end when the X server goes;
# clang-14 and libclang-rt-14-dev: the sanitizer and fuzz builds; python3: the random-model script;
# libtomlplusplus-dev: the TOML parser of the project files; libdime-dev: the DXF reader of
# their drawings; python3-ezdxf: the tests' drawings, written as CAD programs write them;
# pybind11-dev and python3-dev: the Python module; python3-numpy and python3-pytest: its tests;
# python3-matplotlib: its example script and rokastudy's figures; python3-distributed: rokastudy's
# Dask cluster; nodejs and npm: plotly.js for rokamap's report page and the browser tests' driver
# (web/report); chromium: the headless browser those tests open the page in.
packages=(g++ cmake make pkg-config gzip libgtest-dev libbenchmark-dev libsdl2-dev libx11-dev
          libpng-dev zlib1g-dev console-setup-linux xvfb xdotool dpkg-dev groff-base libcli11-dev
          python3-pandas python3-vtk9 locales libplplot-dev plplot-driver-cairo fonts-dejavu-core
          libsleef-dev libopenblas-dev clang-14 libclang-rt-14-dev python3 libtomlplusplus-dev
          libdime-dev python3-ezdxf pybind11-dev python3-dev python3-numpy python3-pytest
          python3-matplotlib python3-distributed chromium)
source "$ROOT/scripts/ensure-packages.sh"
ensure_packages "${packages[@]}"
ensure_node_npm

# The versions web/report/package-lock.json pins: plotly.js, which the build puts inside rokamap,
# and playwright-core, which drives chromium in the report page's tests.
npm ci --prefix "$ROOT/web/report" --no-audit --no-fund >/dev/null

# ROCK_CMAKE_OPTIONS: further configure options (CI turns warnings into errors).
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${ROCK_CMAKE_OPTIONS:-} >/dev/null
# ROCK_TARGETS: only these targets, their build's lines kept in build/targets.log and shown only
# when it fails; else everything, every test and benchmark among it.
if [ -n "${ROCK_TARGETS:-}" ]; then
    # shellcheck disable=SC2086 # a list of target names
    cmake --build "$BUILD" -j "$(nproc)" --target $ROCK_TARGETS >"$BUILD/targets.log" 2>&1 ||
        { cat "$BUILD/targets.log" >&2; exit 1; }
else
    cmake --build "$BUILD" -j "$(nproc)"
fi
