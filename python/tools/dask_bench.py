# SPDX-License-Identifier: MIT
"""The ufuncs on more than one core through dask (Debian's python3-dask): a
dask array of --count complex128 arguments in blocks of --block, the ufunc
applied blockwise (numpy's __array_ufunc__ protocol) and stored into an
array allocated before the timing (da.store), on dask's thread pool of 1, 2, ... and all
the cores; beside one call of the ufunc on the numpy array (one thread) and
numpy's own function (one thread). The ufuncs release the GIL, so the
blocks run in parallel. Each figure is the median of --repeat runs, each on
fresh arguments of the set (python/tools/sets.py).

    python3 python/tools/dask_bench.py [--count 100000000] [--block 1000000]
        [--repeat 3] [--threads 1,2,15] [--function ctan] [--set "unit square"]
"""
import argparse
import os
import statistics
import time

import dask
import dask.array as da
import numpy as np

import tavrin
from bench import cpu_name
from sets import NUMPY, draw


def timed(run):
    start = time.perf_counter()
    run()
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=100_000_000)
    parser.add_argument("--block", type=int, default=1_000_000)
    parser.add_argument("--repeat", type=int, default=3)
    parser.add_argument("--threads", default=f"1,2,{os.cpu_count()}")
    parser.add_argument("--function", default="ctan")
    parser.add_argument("--set", default="unit square")
    args = parser.parse_args()
    threads = [int(t) for t in args.threads.split(",")]
    f, g = getattr(tavrin, args.function), NUMPY[args.function]
    out = np.empty(args.count, np.complex128)
    print(f"CPU: {cpu_name()}, {os.cpu_count()} cores; target: {tavrin.batch_target()}; "
          f"numpy {np.__version__}, dask {dask.__version__}; {args.function}, {args.set}, "
          f"{args.count} fresh elements per run, blocks of {args.block}, "
          f"medians of {args.repeat}\n")
    runs = {"numpy, one thread": lambda z: g(z, out=out),
            "tavrin, one call": lambda z: f(z, out=out)}
    for n in threads:
        def on_dask(z, n=n):
            # name=False: a name of dask's own, where it would hash the whole
            # array to name it (0.15 s a run for 2e7 elements).
            lazy = f(da.from_array(z, chunks=args.block, name=False))
            da.store(lazy, out, lock=False, scheduler="threads", num_workers=n)
        runs[f"tavrin on dask, {n} threads"] = on_dask
    # dask's first run imports and starts what it needs: once, untimed.
    small = draw(args.function, args.set, 2 * args.block, 0)
    da.store(f(da.from_array(small, chunks=args.block, name=False)), out[:small.size], lock=False,
             scheduler="threads")
    seconds = {name: [] for name in runs}
    seed = 1
    with np.errstate(all="ignore"):
        for _ in range(args.repeat):
            for name, run in runs.items():
                z = draw(args.function, args.set, args.count, seed)
                seed += 1
                seconds[name].append(timed(lambda: run(z)))
                del z
    base = statistics.median(seconds["numpy, one thread"])
    one = statistics.median(seconds["tavrin, one call"])
    print("| run | s | ns per element | × numpy | × tavrin, one call |")
    print("|---|---|---|---|---|")
    for name, s in seconds.items():
        t = statistics.median(s)
        print(f"| {name} | {t:.3f} | {t * 1e9 / args.count:.2f} | {base / t:.2f} | "
              f"{one / t:.2f} |")


if __name__ == "__main__":
    main()
