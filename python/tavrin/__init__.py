# SPDX-License-Identifier: MIT
"""Complex tan, tanh, cos, cosh, sin, sinh, exp, sqrt, log, atanh and atan, the modulus cabs
and the argument carg (complex to real), as numpy ufuncs, cis, e^(ix) of a real x, and
cpow, z**w of two complex inputs.

Each ufunc takes complex128 (the bits of the C library tavrin_complex's
function for every element) or complex64 (computed in double, each part
rounded once to float); other numeric types are cast to one of them as numpy
casts. cis takes float64 (complex128 results) or float32 (complex64, computed
in double). batch_target() names the instruction set the array forms run on;
__version__ is the version of the library the package was built against.
"""
from ._ufuncs import __version__, batch_target, cabs, carg, ccos, ccosh, cexp, csin, csinh, ctan
from ._ufuncs import cis, clog, cpow, csqrt, ctanh
from ._ufuncs import catan, catanh

__all__ = [
    "ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp", "cabs", "carg", "batch_target", "cis",
    "csqrt", "clog", "catanh", "catan", "cpow"
]
