#!/bin/sh
# blas-threads-load.sh: rokamap's dense solve of a 1,000-element circle on an idle machine and
# under a load of one busy loop per core, for two builds side by side (median of RUNS runs each).
#
#     scripts/blas-threads-load.sh BEFORE_ROKAMAP AFTER_ROKAMAP [RUNS]
set -eu
before=$(realpath "$1")
after=$(realpath "$2")
runs=${3:-5}
folder=$(mktemp -d)
loops=""
cleanup() {
    for pid in $loops; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$folder"
}
trap cleanup EXIT INT TERM
cat > "$folder/circle.dat" <<'MODEL'
'CIRCLE OF 1000 ELEMENTS' 1 2 0 0 100 0 0.5 20000. 0.25 100. 10. 1.
10. 20.
500 0. 0. 0. 180. 5. 1. 0.
500 0. 0. 180. 360. 5. 1. 0.
0 0 0. 0.
MODEL

# Median whole-process seconds of RUNS runs of rokamap ($1) with a 2 x 2 grid (the solve alone).
median_seconds() {
    for k in $(seq "$runs"); do
        start=$(date +%s.%N)
        (cd "$folder" && "$1" circle.dat --solver dense --grid 2 --formats csv >/dev/null 2>&1)
        end=$(date +%s.%N)
        echo "$end - $start" | bc
    done | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}

report() {
    b=$(median_seconds "$before")
    a=$(median_seconds "$after")
    echo "$1: before $b s, after $a s, ratio $(echo "scale=2; $b / $a" | bc)"
}

report "as found (load average $(cut -d" " -f1 /proc/loadavg))"
for k in $(seq "$(nproc)"); do
    sh -c 'while :; do :; done' &
    loops="$loops $!"
done
sleep 5  # the load average rises towards the loops
report "one busy loop per core"
