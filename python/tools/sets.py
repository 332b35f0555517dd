# SPDX-License-Identifier: MIT
"""The argument sets of the C benchmarks (bench/bench_complex_batch.cpp), for
the Python benchmark and the complex64 accuracy report.

Drawn as tan's arguments a + ib; tanh takes -i(a + ib), so that tan's
regions apply to it (tanh z = -i tan(iz)); the other functions' sets are
symmetric under the rotation and are taken as drawn.
  near the poles  a within 2^-e of pi/2 + k pi (|k| <= 1000, 1 <= e <= 50),
                  |b| below 2^-e (tan and tanh only);
  unit square     a and b uniform in [-1, 1];
  1 <= |b| <= 20  a in [-10, 10] (tan and tanh only);
  box             a and b uniform in [-20, 20] (the other five).
"""
import numpy as np

NAMES = ["ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp"]
NUMPY = {"ctan": np.tan, "ctanh": np.tanh, "ccos": np.cos, "ccosh": np.cosh,
         "csin": np.sin, "csinh": np.sinh, "cexp": np.exp}
TAN_SETS = ["near the poles", "unit square", "1 <= |b| <= 20"]
OTHER_SETS = ["unit square", "box"]


def sets_of(name):
    return TAN_SETS if name in ("ctan", "ctanh") else OTHER_SETS


def draw(name, region, n, seed):
    """n fresh complex128 arguments of the function in the region."""
    rng = np.random.default_rng(seed)
    sign = lambda: rng.choice([-1.0, 1.0], n)
    if region == "near the poles":
        k = np.floor(rng.uniform(-1000.0, 1001.0, n))
        e = rng.integers(1, 51, n)
        a = (k + 0.5) * np.pi + sign() * np.ldexp(rng.random(n), -e)
        b = sign() * np.ldexp(rng.random(n), -e)
    elif region == "unit square":
        a, b = rng.uniform(-1.0, 1.0, n), rng.uniform(-1.0, 1.0, n)
    elif region == "1 <= |b| <= 20":
        a, b = rng.uniform(-10.0, 10.0, n), sign() * rng.uniform(1.0, 20.0, n)
    elif region == "box":
        a, b = rng.uniform(-20.0, 20.0, n), rng.uniform(-20.0, 20.0, n)
    else:
        raise ValueError(region)
    z = a + 1j * b
    return -1j * z if name == "ctanh" else z


def markdown(text):
    """text for a cell of a Markdown table."""
    return text.replace("|", "\\|")
