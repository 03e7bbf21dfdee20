#!/usr/bin/env bash
# fuzz.sh: builds the libFuzzer targets with clang into build-fuzz/ and runs each in turn.
#   scripts/fuzz.sh [-t SECONDS | -r RUNS] [-j JOBS] [TARGET...]
#   -t  seconds per target (default 15); -r  executions per target instead
#   -j  processes per target (libFuzzer -jobs and -workers; default 1)
#   TARGET: model_reader, card_model, analysis, result_loader, zorplot, project_reader,
#   dxf_import, rokaexport, rokamap (default: all nine)
# Each target's corpus grows in build-fuzz/corpus/TARGET, seeded from fuzz/corpus; an input
# that fails is kept in build-fuzz/findings/TARGET and the script ends non-zero.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build-fuzz"

seconds=15
runs=""
jobs=1
while getopts "t:r:j:" option; do
    case $option in
        t) seconds=$OPTARG ;;
        r) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        *) sed -n '2,8p' "$0" >&2; exit 2 ;;
    esac
done
shift $((OPTIND - 1))
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(model_reader card_model analysis result_loader zorplot project_reader dxf_import
                                  rokaexport rokamap)

CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROCK_BUILD_PYTHON=OFF \
    -DROCK_BUILD_FUZZERS=ON -DROCK_BUILD_TESTS=OFF -DROCK_BUILD_BENCHMARKS=OFF ${ROCK_CMAKE_OPTIONS:-} >/dev/null
cmake --build "$BUILD" -j "${BUILD_JOBS:-$(nproc)}" >/dev/null

# Seeds and dictionary of each target.
seeds_of() {
    case $1 in
        model_reader | card_model | analysis) echo model ;;
        result_loader) echo result ;;
        zorplot) echo zorplot ;;
        project_reader) echo project ;;
        dxf_import) echo dxf ;;
        rokaexport) echo rokaexport ;;
        rokamap) echo rokamap ;;
        *) echo "fuzz.sh: no target $1" >&2; exit 2 ;;
    esac
}

failed=0
for target in "${targets[@]}"; do
    seeds=$(seeds_of "$target")
    corpus="$BUILD/corpus/$target"
    findings="$BUILD/findings/$target"
    logs="$BUILD/logs/$target"
    mkdir -p "$corpus" "$findings"
    rm -rf "$logs" && mkdir -p "$logs"
    limit=(-max_total_time="$seconds")
    [ -z "$runs" ] || limit=(-runs=$(((runs + jobs - 1) / jobs)))
    dictionary=()
    [ ! -f "$ROOT/fuzz/$seeds.dict" ] || dictionary=(-dict="$ROOT/fuzz/$seeds.dict")
    options=("${limit[@]}" "${dictionary[@]}" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$findings/")
    kept_before=$(ls "$findings" | wc -l)
    status=0
    # libFuzzer writes each job's log as fuzz-N.log in the working folder.
    (cd "$logs" && "$BUILD/fuzz/fuzz_$target" "${options[@]}" -jobs="$jobs" -workers="$jobs" \
        "$corpus" "$ROOT/fuzz/corpus/$seeds" >parent.log 2>&1) || status=$?
    executions=$(cat "$logs"/fuzz-*.log | sed -n 's/^stat::number_of_executed_units: *//p' |
                 awk '{ n += $1 } END { print n + 0 }')
    seconds_used=$(cat "$logs"/fuzz-*.log | sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' |
                   awk '{ n += $1 } END { print n + 0 }')
    echo "fuzz $target: $executions executions in $seconds_used process-seconds," \
         "corpus $(ls "$corpus" | wc -l) inputs"
    if [ "$status" -ne 0 ] || [ "$(ls "$findings" | wc -l)" -gt "$kept_before" ]; then
        echo "fuzz $target FAILED (status $status); inputs kept in $findings:" >&2
        ls "$findings" >&2
        grep -h -A12 -E "ERROR: |runtime error|fuzz check failed|ALARM" "$logs"/*.log | head -40 >&2
        failed=1
    fi
done
exit "$failed"
