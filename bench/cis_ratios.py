# SPDX-License-Identifier: MIT
"""The table of bench_cis: ns per element of glibc's sincos loop, of
tavrin_cis and of tavrin_cis_n on AVX2 and AVX3_DL, and each over glibc's
loop (× glibc: glibc's time over ours), from the medians of repeated runs
(--benchmark_repetitions), CPU time.

    build/b/bench/bench_cis --benchmark_repetitions=7 \\
        --benchmark_enable_random_interleaving=true \\
        --benchmark_out=cis.json --benchmark_out_format=json
    python3 bench/cis_ratios.py cis.json
"""
import json
import sys

RANGES = {"phase": "[-π, π]", "wide": "[-1e5, 1e5]"}


def medians(path):
    with open(path) as f:
        runs = json.load(f)
    times = {}
    for b in runs["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" or name not in times:
            n = int(name.rsplit("/", 1)[1])
            times[name] = b["cpu_time"] / n
    return times


def main(path):
    t = medians(path)
    print("| range | n | glibc sincos | tavrin_cis | × glibc | AVX2 `_n` | × glibc "
          "| AVX3_DL `_n` | × glibc |")
    print("|---|---|---|---|---|---|---|---|---|")
    for r, label in RANGES.items():
        for n in ("4096", "1000000"):
            glibc = t.get(f"libc_sincos_{r}/{n}")
            if glibc is None:
                continue
            cells = [f"{glibc:.2f}"]
            for name in (f"scalar_{r}/{n}", f"target_AVX2/{r}/{n}", f"target_AVX3_DL/{r}/{n}"):
                v = t.get(name)
                cells += ["–", "–"] if v is None else [f"{v:.2f}", f"{glibc / v:.2f}"]
            print(f"| {label} | {n} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main(sys.argv[1])
