# SPDX-License-Identifier: MIT
"""The complex64 loops' accuracy against MPC (through gmpy2, Debian's
python3-gmpy2), beside numpy's complex64 functions (np.tan, ...: the C
library's ctanf and the others) on the same points: the worst error per
component, in ulps of float at the exact value, over --count float
arguments per set (the benchmark's sets, rounded to float).

    python3 python/tools/accuracy.py [--count 100000] [--jobs N]
    python3 python/tools/accuracy.py --cis [--count 1000000] [--jobs N]

--cis measures cis's float32 loop instead, against MPFR's cos and sin of the
float angle, beside np.exp(1j * x) in complex64 (numpy's cexpf): the worst
error per part and how many parts are not the float nearest the exact value.

Prints a Markdown table. A component that is infinite or NaN where the exact
one is a finite float, or finite where it overflows, is counted apart.
"""
import argparse
import math
import multiprocessing

import gmpy2
import numpy as np

import tavrin
from sets import NAMES, NUMPY, draw, markdown, sets_of

MPC = {"ctan": gmpy2.tan, "ctanh": gmpy2.tanh, "ccos": gmpy2.cos, "ccosh": gmpy2.cosh,
       "csin": gmpy2.sin, "csinh": gmpy2.sinh, "cexp": gmpy2.exp}
FLT_MAX = float(np.finfo(np.float32).max)


def ulps(got, exact):
    """|got - exact| in ulps of float at exact (subnormal ulps below 2^-126);
    None where one of them is not finite and the other is."""
    huge = abs(exact) >= gmpy2.mpfr(FLT_MAX) + gmpy2.mpfr(2) ** 103  # rounds to infinity
    if not math.isfinite(got) or huge:
        return 0.0 if (math.isinf(got) and huge and (got > 0) == (exact > 0)) else None
    if exact == 0:
        return 0.0 if got == 0 else abs(got) / 2.0 ** -149
    e = max(gmpy2.get_exp(exact) - 1, -126)  # 2^e <= |exact| < 2^(e+1)
    return float(abs(gmpy2.mpfr(got) - exact) / gmpy2.mpfr(2) ** (e - 23))


def worst(job):
    name, region, count, seed = job
    gmpy2.get_context().precision = 96
    with np.errstate(all="ignore"):
        z = draw(name, region, count, seed).astype(np.complex64)
        results = [getattr(tavrin, name)(z), NUMPY[name](z)]
    out = [[0.0, 0.0, 0] for _ in results]  # worst re, worst im, non-finite
    for i, v in enumerate(z):
        exact = MPC[name](gmpy2.mpc(complex(v)))
        for r, o in zip(results, out):
            for k, (got, ex) in enumerate([(float(r[i].real), exact.real),
                                           (float(r[i].imag), exact.imag)]):
                u = ulps(got, ex)
                if u is None:
                    o[2] += 1
                else:
                    o[k] = max(o[k], u)
    return name, region, out


CIS_RANGES = {"[-π, π]": math.pi, "[-1e5, 1e5]": 1e5}


def cis_worst(job):
    bound, count, seed = job
    gmpy2.get_context().precision = 96
    x = np.random.default_rng(seed).uniform(-bound, bound, count).astype(np.float32)
    results = [tavrin.cis(x), np.exp(1j * x)]
    out = [[0.0, 0.0, 0] for _ in results]  # worst re, worst im, parts not the nearest float
    for i, v in enumerate(x):
        a = gmpy2.mpfr(float(v))
        exact = (gmpy2.cos(a), gmpy2.sin(a))
        for r, o in zip(results, out):
            for k, got in enumerate((float(r[i].real), float(r[i].imag))):
                u = ulps(got, exact[k])
                o[k] = max(o[k], u)
                o[2] += u > 0.5
    return out


def cis_main(args):
    jobs = [(bound, args.count // args.jobs, 7000 + 31 * i + j)
            for i, bound in enumerate(CIS_RANGES.values()) for j in range(args.jobs)]
    with multiprocessing.Pool(args.jobs) as pool:
        parts = pool.map(cis_worst, jobs)
    print(f"cis, float32 angles, worst error found in ulps of float per part, "
          f"{args.count // args.jobs * args.jobs} points per range, against MPFR "
          f"{gmpy2.mpfr_version().split()[-1]}\n")
    print("| range | re: tavrin | re: numpy | im: tavrin | im: numpy | not the nearest float |")
    print("|---|---|---|---|---|---|")
    for i, name in enumerate(CIS_RANGES):
        rows = parts[i * args.jobs:(i + 1) * args.jobs]
        ours = [max(r[0][k] for r in rows) for k in (0, 1)] + [sum(r[0][2] for r in rows)]
        theirs = [max(r[1][k] for r in rows) for k in (0, 1)] + [sum(r[1][2] for r in rows)]
        print(f"| {name} | {ours[0]:.6f} | {theirs[0]:.3f} | {ours[1]:.6f} | {theirs[1]:.3f} | "
              f"{ours[2]} / {theirs[2]} |")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--count", type=int, default=100_000)
    parser.add_argument("--jobs", type=int, default=multiprocessing.cpu_count())
    parser.add_argument("--cis", action="store_true", help="cis's float32 loop")
    args = parser.parse_args()
    if args.cis:
        cis_main(args)
        return
    jobs = [(name, region, args.count, 1000 + 17 * i + j)
            for i, name in enumerate(NAMES) for j, region in enumerate(sets_of(name))]
    with multiprocessing.Pool(args.jobs) as pool:
        rows = pool.map(worst, jobs)
    print(f"complex64, worst error found in ulps of float per component, {args.count} points "
          f"per set, against MPC {gmpy2.mpc_version().split()[-1]}\n")
    print("| function | set | re: tavrin | re: numpy | im: tavrin | im: numpy | non-finite |")
    print("|---|---|---|---|---|---|---|")
    for name, region, (ours, theirs) in rows:
        print(f"| {name} | {markdown(region)} | {ours[0]:.6f} | {theirs[0]:.3f} | {ours[1]:.6f} | "
              f"{theirs[1]:.3f} | {ours[2]} / {theirs[2]} |")


if __name__ == "__main__":
    main()
