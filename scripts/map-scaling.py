#!/usr/bin/env python3
"""map-scaling.py: rokamap's solve time and memory from 1,000 to 1,000,000 elements.

Writes card models of a circular opening of radius 5 (field 10, 20; UCS 100) in N elements into
a scratch folder, runs rokamap on each with --verbose (once with a 2 x 2 grid for the solve alone,
once with the default 200 x 200 map, and with --large-map also a 1,000 x 1,000 map), and prints
the medians of the solve's seconds, the whole process's seconds and its peak memory (R runs up to
20,000 elements, one above), then the exponent b of a fit t = a N^b over the sizes.

    scripts/map-scaling.py [--runs R] [--sizes N,N,...] [--large-map] [--build DIR]
"""
import argparse
import math
import os
import re
import statistics
import subprocess
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def model_text(n):
    half = n // 2
    return (f"'CIRCLE OF {n} ELEMENTS' 1 2 0 0 100 0 0.5 20000. 0.25 100. 10. 1.\n"
            "10. 20.\n"
            f"{half} 0. 0. 0. 180. 5. 1. 0.\n"
            f"{n - half} 0. 0. 180. 360. 5. 1. 0.\n"
            "0 0 0. 0.\n")


def run(rokamap, folder, model, grid):
    """Solve seconds, whole-process seconds and peak memory (MiB) of one run."""
    command = ["/usr/bin/time", "-f", "TIME %e %M", rokamap, model, "--verbose", "--formats",
               "csv", "--grid", str(grid), "-o", "scaling"]
    done = subprocess.run(command, cwd=folder, capture_output=True, text=True, check=True)
    solve = re.search(r"assembly ([0-9.]+) s, solution ([0-9.]+) s", done.stderr)
    whole = re.search(r"TIME ([0-9.]+) ([0-9]+)", done.stderr)
    return (float(solve.group(1)) + float(solve.group(2)), float(whole.group(1)),
            int(whole.group(2)) / 1024.0)


def exponent(sizes, values):
    xs = [math.log(n) for n in sizes]
    ys = [math.log(max(v, 1e-6)) for v in values]
    mx, my = statistics.mean(xs), statistics.mean(ys)
    return sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--sizes",
                        default="1000,2000,5000,10000,20000,50000,100000,200000,500000,1000000")
    parser.add_argument("--large-map", action="store_true",
                        help="also the whole process with a 1,000 x 1,000 map")
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    args = parser.parse_args()
    rokamap = os.path.join(args.build, "rokamap")
    sizes = [int(s) for s in args.sizes.split(",")]
    rows = []
    with tempfile.TemporaryDirectory() as folder:
        for n in sizes:
            model = os.path.join(folder, f"circle-{n}.dat")
            with open(model, "w") as f:
                f.write(model_text(n))
            runs = args.runs if n <= 20000 else 1
            solve = [run(rokamap, folder, model, 2) for _ in range(runs)]
            mapped = [run(rokamap, folder, model, 200) for _ in range(runs)]
            large = [run(rokamap, folder, model, 1000) for _ in range(runs)] if args.large_map \
                else [(math.nan, math.nan, math.nan)]
            rows.append((n, statistics.median(r[0] for r in solve),
                         statistics.median(r[1] for r in solve),
                         statistics.median(r[2] for r in solve),
                         statistics.median(r[1] for r in mapped),
                         statistics.median(r[2] for r in mapped),
                         statistics.median(r[1] for r in large)))
    print(f"| elements | solve s | process s (solve only) | peak MiB | process s (200 x 200 map)"
          f" | peak MiB | process s (1,000 x 1,000 map) |")
    print("|---:|---:|---:|---:|---:|---:|---:|")
    for n, solve, whole, memory, map_whole, map_memory, large_whole in rows:
        print(f"| {n:,} | {solve:.2f} | {whole:.2f} | {memory:.0f} | {map_whole:.2f} | "
              f"{map_memory:.0f} | {large_whole:.2f} |")
    print()
    columns = list(zip(*rows))
    for name, k in (("solve time", 1), ("process time, solve only", 2), ("peak memory", 3),
                    ("process time, 200 x 200 map", 4)):
        print(f"exponent of {name} in N: {exponent(columns[0], columns[k]):.2f}")
    print(f"(medians of {args.runs} runs on {os.cpu_count()} cores)")


if __name__ == "__main__":
    main()
