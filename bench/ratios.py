#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads Google Benchmark JSON (from bench_routines) on stdin or from a file and
prints the time ratios that matter as Markdown tables, median of repetitions
where there are several: the batch entry points against loops of scalar calls
(ns per element), then the routines against their alternatives (ns per call).
With --sleef FILE, the figures of bench_routines_sleef too (named "sleef:..."),
for the batch entry points over SLEEF's vector functions. Last, each complex
function against the C library's on the same inputs, per set (ns per call,
throughput)."""
import json
import sys

# (what, numerator, denominator, target or None)
RATIOS = [
    ("_cchsh vs cosh + sinh, 0.5 < \\|x\\| <= 20", "cchsh_mid", "cosh_sinh_mid", 0.40),
    ("_cchsh vs its bare sequence, 0.5 < \\|x\\| <= 20", "cchsh_mid", "cchsh_bare_mid", 1.10),
    ("_cchsh vs exp alone, 0.5 < \\|x\\| <= 20", "cchsh_mid", "exp_mid", None),
    ("_cchsh vs its bare sequence, \\|x\\| <= 0.5", "cchsh_small", "cchsh_bare_small", 1.10),
    ("_cchsh vs cosh + sinh, \\|x\\| <= 0.5", "cchsh_small", "cosh_sinh_small", None),
    ("_cchsh vs cosh + sinh, 20 < \\|x\\| <= 709", "cchsh_large", "cosh_sinh_large", None),
    ("_cchsh vs exp alone, 20 < \\|x\\| <= 709", "cchsh_large", "exp_large", None),
    ("_redupi vs its bare sequence", "redupi", "redupi_bare", 1.10),
    ("_redupi vs remainder(x, pi)", "redupi", "remainder", None),
    ("_redupi vs x - nearbyint(x / pi) * pi", "redupi", "naive_reduction", None),
    ("_ctans vs its bare sequence, near the pole", "ctans_pole", "ctans_bare_pole", 1.10),
    ("_ctans vs its bare sequence, unit square", "ctans_square", "ctans_bare_square", 1.10),
    ("_ctans vs cos 2a + cosh 2b, near the pole", "ctans_pole", "direct_pole", None),
    ("_ctans vs cos 2a + cosh 2b, unit square", "ctans_square", "direct_square", None),
]

# Batch entry points: (what, batch, loop of scalar calls, target speed-up)
BATCH = [
    ("_redupi_n, \\|x\\| <= 1e4", "batch_redupi", "loop_redupi", 3.5),
    ("_ctans_n, unit square", "batch_ctans_square", "loop_ctans_square", 3.0),
    ("_ctans_n, near the pole", "batch_ctans_pole", "loop_ctans_pole", 1.8),
    ("_cchsh_n, 0.5 < \\|x\\| <= 20", "batch_cchsh_mid", "loop_cchsh_mid", 1.3),
]

# The same over SLEEF's layer, against the loop over the C library's; printed
# where the --sleef figures are given.
SLEEF_BATCH = [
    ("_cchsh_n over SLEEF vs _cchsh over the C library, 0.5 < \\|x\\| <= 20",
     "sleef:batch_cchsh_mid", "loop_cchsh_mid", 2.5),
]

# The complex functions: (function, set, what the set is, target ratio of
# ours to the C library's time).
COMPLEX_SETS = {
    "square": "unit square",
    "b1_20": "1 ≤ \\|b\\| < 20",
    "b20_400": "20 ≤ \\|b\\| < 400",
    "pole": "near the pole at π/2",
    "b20": "\\|b\\| < 20 (\\|x\\| < 20 for the hyperbolic)",
}
COMPLEX = [(fn, s, 1.3 if s == "pole" else 1.0)
           for fn in ("ctan", "ctanh") for s in ("square", "b1_20", "b20_400", "pole")]
COMPLEX += [(fn, s, 1.0)
            for fn in ("ccos", "ccosh", "csin", "csinh", "cexp") for s in ("square", "b20")]


def read_times(data, prefix=""):
    """Median cpu_time per benchmark (the single run where not repeated)."""
    times = {}
    for b in data["benchmarks"]:
        name = prefix + b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                times[name] = b["cpu_time"]
        elif name not in times or b.get("repetitions", 1) <= 1:
            times.setdefault(name, b["cpu_time"])
    return times


def main():
    args = sys.argv[1:]
    sleef_file = None
    if "--sleef" in args:
        at = args.index("--sleef")
        sleef_file = args[at + 1]
        del args[at:at + 2]
    files = [a for a in args if not a.startswith("--")]
    times = read_times(json.load(open(files[0]) if files else sys.stdin))
    if sleef_file:
        times.update(read_times(json.load(open(sleef_file)), "sleef:"))
    per_call = {name: t / 4096 for name, t in times.items()}
    failed = False
    if all(b in per_call and l in per_call for _, b, l, _ in BATCH):
        rows = BATCH + [r for r in SLEEF_BATCH if r[1] in per_call]
        print("| batch entry point | ns per element | loop of scalar calls | speed-up | target |")
        print("|---|---|---|---|---|")
        for what, batch, loop, target in rows:
            r = per_call[loop] / per_call[batch]
            failed |= r < target
            mark = "✓" if r >= target else "✗"
            print(f"| {what} | {per_call[batch]:.2f} | {per_call[loop]:.2f} | "
                  f"{r:.2f} {mark} | ≥ {target:.1f} |")
        print()
    targets = sorted({n.split("/")[0] for n in per_call if n.startswith("target_")})
    if targets:
        names = [b.replace("batch_", "") for _, b, _, _ in BATCH]
        print("| target | " + " | ".join(names) + " |")
        print("|---|" + "---|" * len(names))
        for t in targets:
            cells = [f"{per_call[f'{t}/{n}']:.2f}" for n in names]
            print(f"| {t.replace('target_', '')} | " + " | ".join(cells) + " |")
        print()
    sleef_targets = sorted(n for n in per_call if n.startswith("sleef:target_"))
    if sleef_targets:
        print("| target, over SLEEF | cchsh_mid |")
        print("|---|---|")
        for t in sleef_targets:
            name = t.replace("sleef:target_", "").split("/")[0]
            print(f"| {name} | {per_call[t]:.2f} |")
        for isa in ("sse4", "avx"):
            if f"sleef:vector_exp_{isa}" in per_call:
                print(f"| SLEEF's {isa} exponential alone | {per_call[f'sleef:vector_exp_{isa}']:.2f} |")
        print()

    complex_rows = [r for r in COMPLEX if f"complex_{r[0]}_{r[1]}_tavrin" in per_call]
    if complex_rows:
        print("| function | set | tavrin ns | C library ns | ratio | target |")
        print("|---|---|---|---|---|---|")
        for fn, set_name, target in complex_rows:
            ours = per_call[f"complex_{fn}_{set_name}_tavrin"]
            libc = per_call[f"complex_{fn}_{set_name}_libc"]
            r = ours / libc
            failed |= r > target
            mark = "✓" if r <= target else "✗"
            print(f"| {fn} | {COMPLEX_SETS[set_name]} | {ours:.2f} | {libc:.2f} | "
                  f"{r:.2f} {mark} | ≤ {target:.1f} |")
        print()

    # The routines' rows, where their figures are there (a --benchmark_filter
    # may have left only some).
    have = [r for r in RATIOS
            if all(f"{n}_{m}" in per_call for n in r[1:3] for m in ("latency", "throughput"))]
    if have:
        print("| comparison | latency ratio | throughput ratio | target |")
        print("|---|---|---|---|")
    for what, num, den, target in have:
        cells = []
        for mode in ("latency", "throughput"):
            r = per_call[f"{num}_{mode}"] / per_call[f"{den}_{mode}"]
            mark = ""
            if target is not None:
                mark = " ✓" if r <= target else " ✗"
                failed |= r > target
            cells.append(f"{r:.2f}{mark}")
        print(f"| {what} | {cells[0]} | {cells[1]} | {'≤ %.2f' % target if target else ''} |")
    modes = ("_latency", "_throughput")
    pairs = sorted({n.rsplit("_", 1)[0] for n in per_call if n.endswith(modes)})
    if pairs:
        print()
        print("| benchmark | ns per call (latency) | ns per call (throughput) |")
        print("|---|---|---|")
    for name in pairs:
        print(f"| {name} | {per_call[name + '_latency']:.2f} | {per_call[name + '_throughput']:.2f} |")
    return 1 if failed and "--strict" in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
