#!/bin/bash
# install_test.sh: `cmake --install` into a scratch prefix puts every built program in bin/
# with its man page, the README and the examples in share/doc; the man pages format without
# warnings and carry the package's version (ROCK_VERSION), as --version does, the installed
# roka analyses an installed example and the installed rokamap writes a report page.
# Usage: ROCK_VERSION=VERSION install_test.sh BUILD_DIR PROGRAM...
set -u
: "${ROCK_VERSION:?the version of the package}"
build=$1
shift
prefix=$(mktemp -d -t install_test_XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >"$prefix/install.log" 2>&1 ||
    fail "cmake --install: $(cat "$prefix/install.log")"
doc="$prefix/share/doc/rock-openings"
for program in "$@"; do
    [ -x "$prefix/bin/$program" ] || fail "bin/$program is missing"
    page="$prefix/share/man/man1/$program.1.gz"
    [ -f "$page" ] || fail "the man page of $program is missing: write docs/man/$program.1"
    warnings=$(zcat "$page" | groff -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$program.1: $warnings"
    for section in NAME SYNOPSIS "EXIT STATUS" EXAMPLE; do
        zcat "$page" | grep -q "^\.SH \"*$section" || fail "$program.1 has no $section section"
    done
    zcat "$page" | head -n 1 | grep -qF "\"rock-openings $ROCK_VERSION\"" ||
        fail "$program.1 does not carry version $ROCK_VERSION: $(zcat "$page" | head -n 1)"
    case $program in
        rokaexport | rokamap)
            version=$("$prefix/bin/$program" --version)
            [ "$version" = "$program $ROCK_VERSION" ] ||
                fail "$program --version says '$version', not '$program $ROCK_VERSION'"
            ;;
    esac
done
[ -f "$doc/README.md" ] || fail "the README is missing"
[ -f "$doc/examples/01-circular-opening.dat" ] || fail "the examples are missing"
# rokamap carries plotly.js inside its report pages, and the package its licence; the installed
# program writes a page with nothing beside it.
if [ -x "$prefix/bin/rokamap" ]; then
    grep -q "MIT License" "$doc/plotly.js-LICENSE" 2>/dev/null || fail "plotly.js's licence is missing"
    (cd "$prefix" && "$prefix/bin/rokamap" "$doc/examples/projects/shaft-quarter.toml" -f html \
        --quiet -o page) >"$prefix/rokamap.out" 2>&1 || fail "installed rokamap: $(cat "$prefix/rokamap.out")"
    grep -q "Plotly" "$prefix/page.report.html" || fail "the installed rokamap's page lacks plotly.js"
fi

# Short relative names: the programs take at most 79 characters of command line.
cd "$prefix" || fail "no prefix"
cp "$doc/examples/01-circular-opening.dat" model.dat
"$prefix/bin/roka" model.dat circle.res >roka.out 2>&1 || fail "installed roka: $(cat roka.out)"
grep -q "Processing phase complete" roka.out || fail "installed roka: $(cat roka.out)"
[ "$(stat -c %s circle.res)" -gt 0 ] || fail "installed roka wrote no result file"
# The Python module, where the build has it, lands in Debian's Python path and reads a model.
module="$prefix/lib/python3/dist-packages/roka"
if [ -f "$build/python/roka/__init__.py" ]; then
    ls "$module"/_roka*.so >/dev/null 2>&1 || fail "the Python module is missing from $module"
    PYTHONPATH="$prefix/lib/python3/dist-packages" /usr/bin/python3 -c \
        'import roka; print(roka.load("model.dat").solve().boundary()["sigma1"][0])' \
        >python.out 2>&1 || fail "installed Python module: $(cat python.out)"
fi
echo "installed: $*"
