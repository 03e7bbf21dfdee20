#!/usr/bin/env python3
"""random-models.py: runs thousands of random well-formed models with extreme values through
roka (best the sanitizer build), then zorplot headless on every accepted result, and sums up
what happened.

  scripts/random-models.py [--count N] [--seed S] [--jobs J] [--roka PATH] [--zorplot PATH]

A run is a fault when a program is killed by a signal, hangs past the time limit, prints a
sanitizer report, ends with status 1 without the error report, when roka reports success but
its result file is not a well-framed file of finite values for the passes it ran, or when a
refused model has changed the earlier result file of the same name or left other files.
Faulty models are kept in FINDINGS (default build-asan/random-models/) and the script ends
non-zero. Python 3 standard library only.
"""

import argparse
import collections
import concurrent.futures
import math
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER_MARKS = ("runtime error:", "ERROR: AddressSanitizer", "ERROR: LeakSanitizer",
                   "ERROR: UndefinedBehaviorSanitizer")
# Largest finite float32, and its smallest denormal.
FLOAT_MAX = 3.4028235e38
FLOAT_TINY = 1.4e-45
EXTREMES = [0.0, -0.0, FLOAT_TINY, -FLOAT_TINY, 1.1754944e-38, 1e-30, 1e-12, 1e-6, 1e6, 1e12,
            1e30, FLOAT_MAX, -FLOAT_MAX, -1e30, 1e-50, 1e39]
# What stands in the result file before each run, to be kept as it is when roka refuses.
EARLIER_RESULT = b"an earlier result, to be kept when a run fails\n"
LARGE_COUNTS = [0, 1, 50, 51, 100, 599, 600, 601, 10000, 2147483647, -1, -2147483648]


def real_text(rng, value):
    """A real in one of the spellings the model file allows."""
    style = rng.randrange(5)
    if style == 0:
        return "%.7E" % value
    if style == 1:
        return ("%.6E" % value).replace("E", "D")
    if style == 2 and value == int(value) and abs(value) < 1e9:
        return "%d." % value
    if style == 3:
        return "%.9g" % value
    return repr(float(value)).replace("e", "E") if "e" in repr(value) else "%.8f" % value


def pick_real(rng, usual_low, usual_high, extreme_share=0.1):
    if rng.random() < extreme_share:
        return rng.choice(EXTREMES)
    return rng.uniform(usual_low, usual_high)


def pick_count(rng, usual_low, usual_high, large_share=0.05):
    if rng.random() < large_share:
        return rng.choice(LARGE_COUNTS)
    return rng.randint(usual_low, usual_high)


def segment(rng, budget):
    count = min(max(1, budget), rng.randint(1, 16)) if rng.random() > 0.03 else rng.choice(
        [0, -3, 51, 60])
    if rng.random() < 0.6:  # an arc: centre, bearings, radius, ratio, inclination
        x, y = pick_real(rng, -50, 50), pick_real(rng, -50, 50)
        start = rng.choice([0.0, 90.0, 180.0, 270.0, pick_real(rng, -720, 720)])
        turn = rng.choice([90.0, 180.0, -180.0, 359.9, pick_real(rng, -359, 359, 0.02)])
        radius = pick_real(rng, 0.1, 20)
        ratio = pick_real(rng, 0.1, 4)
        incl = pick_real(rng, -180, 180, 0.1)
        values = [x, y, start, start + turn, radius, ratio, incl]
    else:  # a line: its two ends, radius 0
        values = [pick_real(rng, -50, 50) for _ in range(4)] + [0.0, 0.0, 0.0]
    return count, values


def model_text(rng):
    """One model, as text, and the element total it asks for."""
    mode = rng.choice([1, 2]) if rng.random() > 0.02 else rng.choice([0, 3])
    segments = pick_count(rng, 1, 5, 0.03)
    segment_records = []
    total = 0
    for _ in range(max(0, min(segments, 8))):
        count, values = segment(rng, 50 - total)
        total += max(count, 0)
        segment_records.append([str(count)] + [real_text(rng, v) for v in values])
    record1 = [
        "'RANDOM MODEL %d'" % rng.randrange(10**6), str(mode), str(segments),
        str(rng.choice([0, 1])), str(rng.choice([-1, 0, 1])), str(pick_count(rng, 0, 40)),
        str(pick_count(rng, 0, 12)),
        real_text(rng, pick_real(rng, 0, 2)),
        real_text(rng, pick_real(rng, 1e3, 1e5, 0.05)),
        real_text(rng, rng.choice([0.25, 0.0, 0.5, -0.999, 0.4999999, pick_real(rng, -1, 0.5)])),
        real_text(rng, rng.choice([0.0, pick_real(rng, 1, 300)])),
        real_text(rng, pick_real(rng, 0, 30)),
        real_text(rng, pick_real(rng, 0, 1)),
    ]
    record2 = [real_text(rng, pick_real(rng, -100, 100)), real_text(rng, pick_real(rng, 0, 3))]
    loads = []
    for _ in range(rng.choice([0, 0, 1, 2])):
        first = rng.randint(1, max(1, total)) if rng.random() > 0.05 else rng.choice([-1, 51])
        last = rng.randint(first, max(first, total)) if rng.random() > 0.05 else first - 1
        loads.append([str(first), str(last), real_text(rng, pick_real(rng, -50, 50)),
                      real_text(rng, pick_real(rng, -50, 50))])
    loads.append(["0", "0", "0.", "0."])

    lines = [record1, record2] + segment_records + loads
    end = rng.choice(["\n", "\n", "\r\n"])
    text = []
    for items in lines:
        # Now and then a slash ends a record early, or two items share a value by a repeat count.
        if rng.random() < 0.05 and len(items) > 2:
            items = items[:rng.randint(1, len(items) - 1)] + ["/"]
        elif rng.random() < 0.05 and len(items) > 3:
            at = rng.randint(1, len(items) - 2)
            items = items[:at] + ["2*" + items[at]] + items[at + 2:]
        separator = rng.choice([" ", " ", ",", "\t", " , "])
        text.append(separator.join(items))
    return end.join(text) + end


def framing_problem(data, last_pass):
    """None for a well-framed result of finite values for last_pass + 1 passes, else why."""
    if not data or data[0] != 0x4B:
        return "no start byte"
    at = 1
    records = []
    while True:
        if at >= len(data):
            return "ends without the end byte"
        if data[at] == 0x82:
            at += 1
            break
        record = b""
        while True:
            if at >= len(data):
                return "ends inside a record"
            length = data[at]
            size = 128 if length == 0x81 else length
            if size > 128 or at + size + 2 > len(data) or data[at + size + 1] != length:
                return "bad block at byte %d" % at
            record += data[at + 1:at + 1 + size]
            at += size + 2
            if length != 0x81:
                break
        records.append(record)
    if at != len(data):
        return "bytes after the end byte"
    if len(records) != last_pass + 3:
        return "%d records for %d passes" % (len(records), last_pass + 1)
    if len(records[0]) != 8:
        return "header of %d bytes" % len(records[0])
    header_passes, elements = struct.unpack("<2i", records[0])
    if header_passes != last_pass or not 0 <= elements <= 50:
        return "header (%d, %d) after %d passes" % (header_passes, elements, last_pass + 1)
    sizes = [12 * elements] + [36 * elements] * (last_pass + 1)
    for record, size in zip(records[1:], sizes):
        if len(record) != size:
            return "record of %d bytes, expected %d" % (len(record), size)
        if not all(math.isfinite(v) for v in struct.unpack("<%df" % (size // 4), record)):
            return "a value that is not finite"
    return None


def sanitizer_report(text):
    return any(mark in text for mark in SANITIZER_MARKS)


def run(command, folder, stdin_bytes, timeout, env):
    try:
        done = subprocess.run(command, cwd=folder, input=stdin_bytes, capture_output=True,
                              timeout=timeout, env=env)
    except subprocess.TimeoutExpired:
        return None, ""
    return done.returncode, (done.stdout + done.stderr).decode("latin-1")


def judge_roka(status, console):
    """('fault', why), ('refused', reason) or ('accepted', console)."""
    if status is None:
        return "fault", "hang: roka passed the time limit"
    if sanitizer_report(console):
        return "fault", "roka: sanitizer report"
    if status == 1:
        match = re.search(r"\? Error: (.*?)\n(.*?)  Error Code +(\d+)\n", console, re.S)
        if not match:
            return "fault", "roka: status 1 without the error report"
        # The last line of the report, joined where the console wrapped it, numbers left out.
        report = re.sub(r"\n(?!  )", "", match.group(1) + "\n" + match.group(2))
        detail = re.sub(r"[-+]?\d[\w.+-]*", "#", report.strip().splitlines()[-1].strip())
        return "refused", "code %s: %s" % (match.group(3), detail[:70])
    if status != 0:
        return "fault", "roka: status %d" % status
    if "Processing phase complete" not in console:
        return "fault", "roka: status 0 without the closing line"
    return "accepted", console


def judge_zorplot(status, console):
    if status is None:
        return "fault", "hang: zorplot passed the time limit"
    if sanitizer_report(console):
        return "fault", "zorplot: sanitizer report"
    if status == 0 and "ZOR exit" in console:
        return "shown", None
    if status == 1 and "Too much data for post processor" in console:
        return "too much data", None
    return "fault", "zorplot: status %d" % status


def one_model(args, index):
    rng = random.Random("%d-%d" % (args.seed, index))
    text = model_text(rng)
    folder = tempfile.mkdtemp(prefix="model-", dir=args.work)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    try:
        with open(os.path.join(folder, "m.dat"), "w", newline="") as model:
            model.write(text)
        with open(os.path.join(folder, "r.res"), "wb") as earlier:
            earlier.write(EARLIER_RESULT)
        status, console = run([args.roka, "m.dat", "r.res"], folder, b"", args.timeout, env)
        verdict, what = judge_roka(status, console)
        if verdict == "fault":
            return index, text, verdict, what, console
        if sorted(os.listdir(folder)) != ["m.dat", "r.res"]:
            return index, text, "fault", "roka left other files behind", console
        if verdict == "refused":
            with open(os.path.join(folder, "r.res"), "rb") as result:
                if result.read() != EARLIER_RESULT:
                    return index, text, "fault", "a refused run changed the earlier result", console
        if verdict != "accepted":
            return index, text, verdict, what, console
        passes = len(re.findall(r"^Processing pass", console, re.M))
        with open(os.path.join(folder, "r.res"), "rb") as result:
            data = result.read()
        problem = framing_problem(data, passes - 1)
        if problem:
            return index, text, "fault", "result file: " + problem, console
        keys = bytes(rng.choice(b"\r\x7f\x1b*") for _ in range(rng.randint(0, 12))) + b"\x1b" * 8
        status, console = run([args.zorplot, "r.res"], folder, keys, args.timeout, env)
        verdict, what = judge_zorplot(status, console)
        return index, text, verdict, what, console
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--timeout", type=float, default=60.0, help="seconds per program run")
    parser.add_argument("--roka", default=os.path.join(ROOT, "build-asan", "roka"))
    parser.add_argument("--zorplot", default=os.path.join(ROOT, "build-asan", "zorplot"))
    parser.add_argument("--findings", default=os.path.join(ROOT, "build-asan", "random-models"))
    args = parser.parse_args()
    for program in (args.roka, args.zorplot):
        if not os.access(program, os.X_OK):
            sys.exit("random-models.py: no program %s (run scripts/run-sanitizer-tests.sh)" %
                     program)
    os.makedirs(args.findings, exist_ok=True)
    args.work = tempfile.mkdtemp(prefix="random-models-")
    verdicts = collections.Counter()
    reasons = collections.Counter()
    faults = collections.Counter()
    try:
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for index, text, verdict, what, console in pool.map(
                    lambda i: one_model(args, i), range(args.count)):
                verdicts[verdict] += 1
                if verdict == "refused":
                    reasons[what] += 1
                if verdict == "fault":
                    faults[what] += 1
                    stem = os.path.join(args.findings, "model-%d-%d" % (args.seed, index))
                    with open(stem + ".dat", "w", newline="") as kept:
                        kept.write(text)
                    with open(stem + ".txt", "w") as kept:
                        kept.write(what + "\n" + console)
    finally:
        shutil.rmtree(args.work, ignore_errors=True)

    print("random models: %d (seed %d)" % (args.count, args.seed))
    print("  roka accepted, zorplot showed it:  %d" % verdicts["shown"])
    print("  roka accepted, too much to show:   %d" % verdicts["too much data"])
    print("  roka refused with the report:      %d" % verdicts["refused"])
    for reason, count in reasons.most_common(12):
        print("      %5d  %s" % (count, reason))
    print("  faults:                            %d" % verdicts["fault"])
    for what, count in faults.most_common():
        print("      %5d  %s" % (count, what))
    if verdicts["fault"]:
        print("  faulty models kept in %s" % args.findings)
    return 1 if verdicts["fault"] else 0


if __name__ == "__main__":
    sys.exit(main())
