# SPDX-License-Identifier: MIT
"""The ufuncs against numpy's own (np.tan, ... : loops over the C library's
scalar functions) on fresh arguments: for each function, set and dtype,
--repeat arrays of --count elements drawn before the timing, each timed once
through tavrin and once through numpy (out= preallocated, the two in an order
drawn per repetition), and the medians.

    python3 python/tools/bench.py [--target AVX2] [--count 1000000] [--repeat 11]
    python3 python/tools/bench.py --small [--target AVX2]
    python3 python/tools/bench.py --cis [--target AVX2] [--count 1000000] [--repeat 11]

--small times the calls a loop makes one by one instead: the ufunc on a
Python complex, on a 1-element array and on arrays of 8 and 64, each over
10000 fresh arguments of the unit square (the loop over them included, the
same for both), ns per call, medians of --repeat.

--cis times tavrin.cis(x) against np.exp(1j * x), the expression it
replaces (the complex argument formed included), on --repeat arrays of
--count fresh angles per range and dtype, each timed once both ways.

--target restricts Highway's dispatch to one target (the library has no API
for it: this calls Highway's hwy::SetSupportedTargetsForTest through ctypes,
as the C benchmarks do, which works where the library links libhwy.so.1).
Prints a Markdown table, ns per element and the speed-up over numpy.
"""
import argparse
import ctypes
import platform
import random
import statistics
import sys
import time

import numpy as np

import tavrin
from sets import NAMES, NUMPY, draw, markdown, sets_of

HWY_TARGETS = {"AVX3_DL": 1 << 7, "AVX3": 1 << 8, "AVX2": 1 << 9, "SSE4": 1 << 11,
               "SSSE3": 1 << 12, "EMU128": 1 << 61, "SCALAR": 1 << 62}


def restrict_dispatch(target):
    hwy = ctypes.CDLL("libhwy.so.1")
    hwy._ZN3hwy26SetSupportedTargetsForTestEl(ctypes.c_int64(HWY_TARGETS[target]))
    # GetChosenTarget().DeInit(): the chosen-target mask back to 1 (its only
    # member, an int64), so that the next dispatch chooses again.
    chosen = hwy._ZN3hwy15GetChosenTargetEv
    chosen.restype = ctypes.POINTER(ctypes.c_int64)
    chosen().contents.value = 1
    if tavrin.batch_target() != target:
        sys.exit(f"dispatch runs {tavrin.batch_target()}, not {target}")


def cpu_name():
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or platform.machine()


def seconds(f, z, out):
    start = time.perf_counter()
    f(z, out=out)
    return time.perf_counter() - start


def per_call(f, args):
    start = time.perf_counter()
    for z in args:
        f(z)
    return (time.perf_counter() - start) / len(args)


def small(repeat):
    print(f"CPU: {cpu_name()}; target: {tavrin.batch_target()}; numpy {np.__version__}; "
          f"10000 fresh arguments per run, medians of {repeat}, ns per call\n")
    kinds = [("Python complex", None), ("1 element", 1), ("8 elements", 8), ("64 elements", 64)]
    print("| function | " + " | ".join(f"{k}: tavrin / numpy" for k, _ in kinds) + " |")
    print("|---|" + "---|" * len(kinds))
    seed = 1
    for name in NAMES:
        cells = []
        for _, n in kinds:
            # The two alternate run by run, so that a drift of the machine's
            # speed falls on both.
            runs = {"tavrin": [], "numpy": []}
            for _ in range(repeat):
                for who, f in (("tavrin", getattr(tavrin, name)), ("numpy", NUMPY[name])):
                    z = draw(name, "unit square", 10000 * (n or 1), seed)
                    seed += 1
                    args = [complex(v) for v in z] if n is None else list(z.reshape(-1, n))
                    runs[who].append(per_call(f, args))
            times = {who: statistics.median(r) * 1e9 for who, r in runs.items()}
            cells.append(f"{times['tavrin']:.0f} / {times['numpy']:.0f}")
        print(f"| {name} | " + " | ".join(cells) + " |")


def cis(count, repeat):
    print(f"CPU: {cpu_name()}; target: {tavrin.batch_target()}; numpy {np.__version__}; "
          f"{count} fresh angles per array, medians of {repeat}\n")
    print("| range | float64 ns: tavrin.cis / np.exp(1j * x) | × numpy "
          "| float32 ns: tavrin.cis / np.exp(1j * x) | × numpy |")
    print("|---|---|---|---|---|")
    rng = np.random.default_rng(1)
    for name, bound in (("[-π, π]", np.pi), ("[-1e5, 1e5]", 1e5)):
        cells = []
        for dtype in (np.float64, np.float32):
            ours, theirs = [], []
            for _ in range(repeat):
                x = rng.uniform(-bound, bound, count).astype(dtype)
                start = time.perf_counter()
                tavrin.cis(x)
                ours.append(time.perf_counter() - start)
                x = rng.uniform(-bound, bound, count).astype(dtype)
                start = time.perf_counter()
                np.exp(1j * x)
                theirs.append(time.perf_counter() - start)
            t, u = statistics.median(ours), statistics.median(theirs)
            cells += [f"{t * 1e9 / count:.2f} / {u * 1e9 / count:.2f}", f"{u / t:.2f}"]
        print(f"| {name} | " + " | ".join(cells) + " |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--small", action="store_true", help="single calls and short arrays")
    parser.add_argument("--cis", action="store_true", help="cis against np.exp(1j * x)")
    parser.add_argument("--target", choices=sorted(HWY_TARGETS))
    parser.add_argument("--count", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=11)
    args = parser.parse_args()
    if args.target:
        restrict_dispatch(args.target)
    if args.small:
        small(args.repeat)
        return
    if args.cis:
        cis(args.count, args.repeat)
        return
    print(f"CPU: {cpu_name()}; target: {tavrin.batch_target()}; numpy {np.__version__}; "
          f"{args.count} fresh elements per array, medians of {args.repeat}\n")
    # The speed-up over numpy aimed at: 4 on AVX-512, 3 on the narrower targets.
    goal = 4.0 if tavrin.batch_target().startswith("AVX3") else 3.0
    print(f"× numpy: numpy's median time over tavrin's (target ≥ {goal:g})\n")
    print("| function | set | complex128 ns: tavrin / numpy | × numpy "
          "| complex64 ns: tavrin / numpy | × numpy |")
    print("|---|---|---|---|---|---|")
    seed = 1
    order = random.Random(seed)
    with np.errstate(all="ignore"):
        for name in NAMES:
            for region in sets_of(name):
                cells = []
                for dtype in (np.complex128, np.complex64):
                    ours, theirs = [], []
                    out = np.empty(args.count, dtype)
                    for _ in range(args.repeat):
                        # Which of the two runs first is drawn per
                        # repetition, so that neither always follows the
                        # other's traffic through the caches.
                        pair = [(ours, getattr(tavrin, name)), (theirs, NUMPY[name])]
                        order.shuffle(pair)
                        for times, f in pair:
                            z = draw(name, region, args.count, seed).astype(dtype)
                            seed += 1
                            times.append(seconds(f, z, out))
                    t, u = statistics.median(ours), statistics.median(theirs)
                    ns = 1e9 / args.count
                    mark = "✓" if u / t >= goal else "✗"
                    cells += [f"{t * ns:.2f} / {u * ns:.2f}", f"{u / t:.2f} {mark}"]
                print(f"| {name} | {markdown(region)} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
