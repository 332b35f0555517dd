#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads Google Benchmark JSON from bench_layer or bench_complex_batch (files
named on the command line, or stdin) and prints Markdown tables of medians,
ns per element, with the CPU (from /proc/cpuinfo of the machine running this
script: run it where the benchmark ran) and the SIMD target of each figure.

bench_layer: per function, range and size, the own layer's vector form on
each target against SLEEF's variant for it (AVX for AVX2, AVX-512 F for AVX3
and AVX3_DL), target own <= SLEEF; the own scalar function against glibc's,
target own <= glibc.

bench_complex_batch: per function, set and size, glibc's loop, the batch form
on each target and its speed-up over glibc (targets: 4x on AVX2, 8x on
AVX-512), and the floor: the own layer's vector calls alone over the
elements' arguments on the same target, with the most it allows (glibc's time
over the floor's).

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


LAYER_TARGETS = [("AVX2", "AVX"), ("AVX3", "AVX512"), ("AVX3_DL", "AVX512")]


def layer_tables(t):
    failed = False
    keys = sorted({tuple(k.split("/")[1:]) for k in t if k.startswith("scalar_own/")},
                  key=lambda k: (["exp", "cosh", "sinh", "sin", "cos", "sincos"].index(k[0]),
                                 k[1], int(k[2])))
    order = {"exp": ["700", "1"], "cosh": ["0.5", "20"], "sinh": ["0.5", "20"]}
    keys.sort(key=lambda k: (["exp", "cosh", "sinh", "sin", "cos", "sincos"].index(k[0]),
                             order.get(k[0], ["pi", "1e5", "1e22"]).index(k[1]), int(k[2])))
    ranges = {"700": "[-700, 700]", "1": "[-1, 1]", "0.5": "[-0.5, 0.5]", "20": "[-20, 20]",
              "pi": "[-π, π]", "1e5": "[-1e5, 1e5]", "1e22": "\\|x\\| 1 to 1e22"}
    targets = [(o, s) for o, s in LAYER_TARGETS
               if any(k.startswith(f"vector_own_{o}/") for k in t)]
    head = "| function | range | n |"
    rule = "|---|---|---|"
    for o, s in targets:
        sname = "AVX" if s == "AVX" else "AVX-512F"
        head += f" own {o} | SLEEF {sname} | own/SLEEF |"
        rule += "---|---|---|"
    head += " own scalar | glibc | own/glibc |"
    rule += "---|---|---|"
    print("Vector: ns per element, own on the Highway target against SLEEF's cinz u10 variant "
          "(target own/SLEEF ≤ 1). Scalar: the own layer's function against glibc's, one call "
          "per element (target own/glibc ≤ 1). Medians.")
    print()
    print(head)
    print(rule)
    for k in keys:
        tail = "/".join(k)
        row = f"| {k[0]} | {ranges.get(k[1], k[1])} | {size(k[2])} |"
        for o, s in targets:
            own = t.get(f"vector_own_{o}/{tail}")
            sl = t.get(f"vector_sleef_{s}/{tail}")
            if own is None or sl is None:
                row += " | | |"
                continue
            r = own / sl
            failed |= r > 1.0
            row += f" {own:.2f} | {sl:.2f} | {r:.2f} {'✓' if r <= 1.0 else '✗'} |"
        own, gl = t[f"scalar_own/{tail}"], t[f"scalar_glibc/{tail}"]
        r = own / gl
        failed |= r > 1.0
        row += f" {own:.2f} | {gl:.2f} | {r:.2f} {'✓' if r <= 1.0 else '✗'} |"
        print(row)
    print()
    return failed


COMPLEX_FUNCTIONS = ["ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp"]
COMPLEX_SETS = {"near_pole": "near the poles", "square": "unit square",
                "b1_20": "1 ≤ \\|b\\| ≤ 20", "wide_b": "1 ≤ \\|b\\| ≤ 400", "box": "box ±20"}
COMPLEX_TARGET = {"AVX2": 4.0, "AVX3": 8.0, "AVX3_DL": 8.0}


def complex_tables(t):
    failed = False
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
        head += f" {x} batch | × glibc | floor | floor allows |"
        rule += "---|---|---|---|"
    print("ns per element, medians; × glibc is glibc's loop time over the batch form's (target "
          "≥ 4 on AVX2, ≥ 8 on AVX3 and AVX3_DL); floor: the own layer's vector calls alone "
          "over the elements' arguments on that target, and the most it allows (glibc's time "
          "over the floor's).")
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
                row += " | | | |"
                continue
            r = libc / b
            goal = COMPLEX_TARGET[x]
            failed |= r < goal
            row += f" {b:.2f} | {r:.2f} {'✓' if r >= goal else '✗'} |"
            row += f" {fl:.2f} | {libc / fl:.1f} |" if fl else " | |"
        print(row)
    print()
    return failed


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
        failed |= complex_tables(t)
    return 1 if failed and "--strict" in sys.argv else 0


if __name__ == "__main__":
    sys.exit(main())
