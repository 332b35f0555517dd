#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads Google Benchmark JSON from bench_layer or bench_complex_batch (files
named on the command line, or stdin) and prints Markdown tables of medians,
ns per element, with the CPU (from /proc/cpuinfo of the machine running this
script: run it where the benchmark ran) and the SIMD target of each figure.

bench_layer: per function, range, size and target, the own layer's vector
form beside SLEEF's deterministic u10 variants with FMA (finz: AVX2 for
AVX2, AVX-512 F for AVX3 and AVX3_DL) and without (cinz: AVX for AVX2,
AVX-512 F for the others) and glibc's libmvec (AVX2, AVX-512 F), and own over
each (target own <= cinz); the own scalar function against glibc's, target
own <= glibc.

bench_complex_batch: per function, set and size, glibc's loop, the batch form
on each target and its speed-up over glibc (targets: 3.5x on AVX2, 6x on
AVX-512), and the floor: the own layer's vector calls alone over the
elements' arguments on the same target, with the most it allows (glibc's time
over the floor's) and the batch form's time over it (target <= 1.15); with
several files, how far each ratio moved between them; for cexp, that floor against the same calls in SLEEF's finz
variants (AVX2, AVX-512 F).

Several files of the same benchmarks (runs one after another): each figure is
the median over the runs of its medians.

--strict: exit status 1 where a target is missed."""
import json
import re
import statistics
import sys


def cpu():
    """The CPU's name, family, model and vector extensions."""
    try:
        text = open("/proc/cpuinfo").read()
    except OSError:
        return "unknown CPU"
    first = text.split("\n\n")[0]
    fields = {}
    for line in first.splitlines():
        if ":" in line:
            k, v = line.split(":", 1)
            fields[k.strip()] = v.strip()
    flags = fields.get("flags", "").split()
    isa = [f for f in ("avx2", "fma", "avx512f", "avx512vl", "avx512dq", "avx512bw", "avx512ifma",
                       "avx512vbmi") if f in flags]
    return (f"{fields.get('model name', '?')} (family {fields.get('cpu family', '?')}, "
            f"model {fields.get('model', '?')}; {' '.join(isa)})")


def medians(data):
    """Median CPU time per element, ns, per benchmark (the single run where
    not repeated)."""
    out = {}
    for b in data["benchmarks"]:
        name = b.get("run_name", b["name"])
        n = int(name.rsplit("/", 1)[1]) if re.search(r"/\d+$", name) else 4096
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[b.get("time_unit", "ns")]
        t = b["cpu_time"] * scale / n
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                out[name] = t
        elif b.get("repetitions", 1) <= 1:
            out.setdefault(name, t)
    return out


def size(n):
    """4096 or 10^6."""
    return "10⁶" if int(n) == 1000000 else str(int(n))


# Per Highway target, the vector libraries' variants beside it (the names of
# their benchmarks): SLEEF's finz (FMA) and cinz (no FMA) u10 variants and
# glibc's libmvec. SLEEF's cinz has no AVX2 variant: its AVX one.
LAYER_TARGETS = {
    "AVX2": {"finz": "sleef_finz_AVX2", "cinz": "sleef_cinz_AVX", "libmvec": "libmvec_AVX2"},
    "AVX3": {"finz": "sleef_finz_AVX512", "cinz": "sleef_cinz_AVX512",
             "libmvec": "libmvec_AVX512"},
    "AVX3_DL": {"finz": "sleef_finz_AVX512", "cinz": "sleef_cinz_AVX512",
                "libmvec": "libmvec_AVX512"},
}
LAYER_LIBRARIES = {"finz": "SLEEF finz", "cinz": "SLEEF cinz", "libmvec": "libmvec"}
LAYER_ISA = {"sleef_finz_AVX2": "AVX2", "sleef_cinz_AVX": "AVX", "libmvec_AVX2": "AVX2",
             "sleef_finz_AVX512": "AVX-512F", "sleef_cinz_AVX512": "AVX-512F",
             "libmvec_AVX512": "AVX-512F"}
LAYER_FUNCTIONS = ["exp", "cosh", "sinh", "sin", "cos", "sincos", "log"]
LAYER_RANGES = {"exp": ["700", "1"], "cosh": ["0.5", "20"], "sinh": ["0.5", "20"], "log": ["4"]}
LAYER_RANGE_NAMES = {"700": "[-700, 700]", "1": "[-1, 1]", "0.5": "[-0.5, 0.5]",
                     "20": "[-20, 20]", "4": "[2^-30, 4]", "pi": "[-π, π]", "1e5": "[-1e5, 1e5]",
                     "1e22": "\\|x\\| 1 to 1e22"}


def ratio(own, other, target=False):
    """own/other, with ✓ or ✗ where it is a target (≤ 1); blank where either
    is missing."""
    if own is None or other is None:
        return ""
    r = own / other
    return f"{r:.2f} {'✓' if r <= 1.0 else '✗'}" if target else f"{r:.2f}"


def layer_tables(t):
    failed = False
    keys = sorted({tuple(k.split("/")[1:]) for k in t if k.startswith("scalar_own/")},
                  key=lambda k: (LAYER_FUNCTIONS.index(k[0]),
                                 LAYER_RANGES.get(k[0], ["pi", "1e5", "1e22"]).index(k[1]),
                                 int(k[2])))
    targets = [o for o in LAYER_TARGETS if any(k.startswith(f"vector_own_{o}/") for k in t)]
    print("Vector: ns per element, the own layer's vector form on the Highway target beside "
          "SLEEF's deterministic u10 variants with FMA (finz) and without (cinz), and glibc's "
          "libmvec (4 ulp; no cosh, sinh), each on the instruction set named; the ratios are "
          "own over each (< 1: own faster; target own/cinz ≤ 1). Medians.")
    print()
    head = "| function | range | n | target | own |"
    rule = "|---|---|---|---|---|"
    for lib, label in LAYER_LIBRARIES.items():
        head += f" {label} |"
        rule += "---|"
    for lib in LAYER_LIBRARIES:
        head += f" own/{lib} |"
        rule += "---|"
    print(head)
    print(rule)
    for k in keys:
        tail = "/".join(k)
        for o in targets:
            own = t.get(f"vector_own_{o}/{tail}")
            if own is None:
                continue
            row = f"| {k[0]} | {LAYER_RANGE_NAMES.get(k[1], k[1])} | {size(k[2])} | {o} | {own:.2f} |"
            figures = {lib: t.get(f"vector_{name}/{tail}")
                       for lib, name in LAYER_TARGETS[o].items()}
            for lib, name in LAYER_TARGETS[o].items():
                v = figures[lib]
                row += f" {v:.2f} ({LAYER_ISA[name]}) |" if v is not None else " |"
            for lib in LAYER_LIBRARIES:
                row += f" {ratio(own, figures[lib], lib == 'cinz')} |"
            failed |= figures["cinz"] is not None and own > figures["cinz"]
            print(row)
    print()
    print("Scalar: the own layer's function against glibc's, one call per element, ns per "
          "element (target own/glibc ≤ 1). Medians.")
    print()
    print("| function | range | n | own scalar | glibc | own/glibc |")
    print("|---|---|---|---|---|---|")
    for k in keys:
        tail = "/".join(k)
        own, gl = t[f"scalar_own/{tail}"], t[f"scalar_glibc/{tail}"]
        failed |= own > gl
        print(f"| {k[0]} | {LAYER_RANGE_NAMES.get(k[1], k[1])} | {size(k[2])} | {own:.2f} | "
              f"{gl:.2f} | {ratio(own, gl, True)} |")
    print()
    return failed


COMPLEX_FUNCTIONS = ["ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp"]
COMPLEX_SETS = {"near_pole": "near the poles", "square": "unit square",
                "b1_20": "1 ≤ \\|b\\| ≤ 20", "wide_b": "1 ≤ \\|b\\| ≤ 400", "box": "box ±20"}
COMPLEX_TARGET = {"AVX2": 3.5, "AVX3": 6.0, "AVX3_DL": 6.0}
# The batch form's time over its floor's.
FLOOR_TARGET = 1.15


def spread(runs, num, den):
    """The largest over the smallest of num's time over den's across the
    runs (files) that have both; 1 where there is one run."""
    r = [d / n for n, d in zip(runs.get(num, []), runs.get(den, []))]
    return max(r) / min(r) if r else 1.0


def complex_tables(t, runs):
    failed = False
    moved = {"glibc": (1.0, ""), "floor": (1.0, "")}
    pat = re.compile(r"^libc_(\w+?)_(near_pole|square|b1_20|wide_b|box)/(\d+)$")
    keys = []
    for k in t:
        m = pat.match(k)
        if m:
            keys.append((m.group(1), m.group(2), m.group(3)))
    keys.sort(key=lambda k: (COMPLEX_FUNCTIONS.index(k[0]), list(COMPLEX_SETS).index(k[1]),
                             int(k[2])))
    targets = [x for x in COMPLEX_TARGET if any(k.startswith(f"target_{x}/") for k in t)]
    head = "| function | set | n | glibc |"
    rule = "|---|---|---|---|"
    for x in targets:
        head += f" {x} batch | × glibc | floor | floor allows | over floor |"
        rule += "---|---|---|---|---|"
    print("ns per element, medians; × glibc is glibc's loop time over the batch form's (target "
          "≥ 3.5 on AVX2, ≥ 6 on AVX3 and AVX3_DL); floor: the own layer's vector calls alone "
          "over the elements' arguments on that target, the most it allows (glibc's time "
          f"over the floor's), and the batch form's time over it (target ≤ {FLOOR_TARGET}).")
    print()
    print(head)
    print(rule)
    for fn, s, n in keys:
        tail = f"{fn}_{s}/{n}"
        libc = t[f"libc_{tail}"]
        row = f"| {fn} | {COMPLEX_SETS[s]} | {size(n)} | {libc:.2f} |"
        for x in targets:
            b = t.get(f"target_{x}/{tail}")
            fl = t.get(f"floor_{x}/{tail}")
            if b is None:
                row += " | | | | |"
                continue
            r = libc / b
            goal = COMPLEX_TARGET[x]
            failed |= r < goal
            row += f" {b:.2f} | {r:.2f} {'✓' if r >= goal else '✗'} |"
            if not fl:
                row += " | | |"
                continue
            over = b / fl
            failed |= over > FLOOR_TARGET
            row += (f" {fl:.2f} | {libc / fl:.1f} |"
                    f" {over:.2f} {'✓' if over <= FLOOR_TARGET else '✗'} |")
            where = f"{fn} {COMPLEX_SETS[s]} {size(n)} {x}"
            for kind, num, den in (("glibc", f"target_{x}/{tail}", f"libc_{tail}"),
                                   ("floor", f"target_{x}/{tail}", f"floor_{x}/{tail}")):
                m = spread(runs, num, den)
                if m > moved[kind][0]:
                    moved[kind] = (m, where)
        print(row)
    print()
    if max(map(len, runs.values())) > 1:
        for kind, (m, where) in moved.items():
            what = "× glibc" if kind == "glibc" else "the time over the floor's"
            print(f"Between runs, {what} moved by at most {100 * (m - 1):.1f}% ({where}).")
        print()
    return failed


# The SLEEF finz floor beside each target's own floor (bench_complex_batch).
FINZ_FLOOR = {"AVX2": "AVX2", "AVX3": "AVX512", "AVX3_DL": "AVX512"}


def finz_tables(t):
    """cexp's floor over the own layer against the same calls in SLEEF's finz
    variants, where bench_complex_batch measured them."""
    pat = re.compile(r"^floor_sleef_finz_AVX(?:2|512)/(\w+?)_(square|box)/(\d+)$")
    rows = sorted({m.groups() for m in map(pat.match, t) if m},
                  key=lambda k: (list(COMPLEX_SETS).index(k[1]), int(k[2])))
    targets = [x for x in FINZ_FLOOR if any(k.startswith(f"floor_{x}/") for k in t)]
    print("cexp's floor (sincos y and e^x alone over the elements' arguments), ns per element, "
          "medians: the own layer's vector forms on the target against SLEEF's finz u10 "
          "variants (AVX2 beside AVX2, AVX-512F beside AVX3 and AVX3_DL); own/finz < 1: own "
          "faster.")
    print()
    head = "| function | set | n |"
    rule = "|---|---|---|"
    for x in targets:
        isa = "AVX-512F" if FINZ_FLOOR[x] == "AVX512" else "AVX2"
        head += f" own {x} | finz {isa} | own/finz |"
        rule += "---|---|---|"
    print(head)
    print(rule)
    for fn, s, n in rows:
        tail = f"{fn}_{s}/{n}"
        row = f"| {fn} | {COMPLEX_SETS[s]} | {size(n)} |"
        for x in targets:
            own = t.get(f"floor_{x}/{tail}")
            finz = t.get(f"floor_sleef_finz_{FINZ_FLOOR[x]}/{tail}")
            row += f" {own:.2f} |" if own is not None else " |"
            row += f" {finz:.2f} |" if finz is not None else " |"
            row += f" {ratio(own, finz)} |"
        print(row)
    print()


def main():
    files = [a for a in sys.argv[1:] if not a.startswith("--")]
    runs = {}
    for f in files or [None]:
        for name, v in medians(json.load(open(f) if f else sys.stdin)).items():
            runs.setdefault(name, []).append(v)
    # A benchmark in several files (runs of the same program, one after
    # another): the median of the runs' medians, against the drift of a
    # shared machine's speed between runs.
    t = {name: statistics.median(v) for name, v in runs.items()}
    print(f"CPU: {cpu()}")
    print()
    failed = False
    if any(k.startswith("scalar_own/") for k in t):
        failed |= layer_tables(t)
    if any(k.startswith("libc_") for k in t):
        failed |= complex_tables(t, runs)
    if any(k.startswith("floor_sleef_finz_") for k in t):
        finz_tables(t)
    return 1 if failed and "--strict" in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
