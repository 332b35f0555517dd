# SPDX-License-Identifier: MIT
"""The table of bench_small_arrays: for each function and target, the array
form on n elements over a loop of n scalar calls (the same arguments), at
n = 1 and the largest and smallest over n = 1 to 64, from the medians of
repeated runs (--benchmark_repetitions). Of several files, a benchmark's
figure is that of the last file that has it (a benchmark run again).

    build/bench/bench/bench_small_arrays --benchmark_repetitions=5 \\
        --benchmark_out=small.json --benchmark_out_format=json
    python3 bench/small_ratios.py small.json [again.json ...]
"""
import json
import re
import sys
from collections import defaultdict


def medians(path, times):
    with open(path) as f:
        runs = json.load(f)
    for b in runs["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = b.get("run_name", b["name"])
        if b.get("run_type") == "aggregate" or name not in times:
            times[name] = b["real_time"]
    return runs["context"]


def main(paths):
    times = {}
    for path in paths:
        context = medians(path, times)
    scalar, batch = defaultdict(dict), defaultdict(dict)
    for name, t in times.items():
        m = re.fullmatch(r"(target_(\w+)/)?small_(scalar|batch)_(\w+)/(\d+)", name)
        if not m:
            continue
        target, kind, f, n = m.group(2) or "chosen", m.group(3), m.group(4), int(m.group(5))
        if kind == "scalar":
            scalar[f][n] = t
        else:
            batch[(f, target)][n] = t
    cpu = context.get("cpu_name") or context.get("host_name", "")
    print(f"{cpu}: array form / loop of scalar calls, medians, the unit square\n")
    print("| function | target | n = 1 | largest, 1 <= n <= 64 | smallest | ns: scalar call, n = 1 |")
    print("|---|---|---|---|---|---|")
    for (f, target), by_n in sorted(batch.items()):
        ratios = {n: t / scalar[f][n] for n, t in by_n.items() if n in scalar[f]}
        worst = max(ratios, key=ratios.get)
        best = min(ratios, key=ratios.get)
        print(f"| {f} | {target} | {ratios.get(1, float('nan')):.2f} | {ratios[worst]:.2f} (n = {worst}) | "
              f"{ratios[best]:.2f} (n = {best}) | {scalar[f].get(1, float('nan')):.1f} |")


if __name__ == "__main__":
    main(sys.argv[1:])
