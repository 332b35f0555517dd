# SPDX-License-Identifier: MIT
"""Complex tan, tanh, cos, cosh, sin, sinh and exp as numpy ufuncs, and the
argument carg (complex to real).

Each ufunc takes complex128 (the bits of the C library tavrin_complex's
function for every element) or complex64 (computed in double, each part
rounded once to float); other numeric types are cast to one of them as numpy
casts. batch_target() names the instruction set the array forms run on;
__version__ is the version of the library the package was built against.
"""
from ._ufuncs import __version__, batch_target, carg, ccos, ccosh, cexp, csin, csinh, ctan, ctanh

__all__ = ["ctan", "ctanh", "ccos", "ccosh", "csin", "csinh", "cexp", "carg", "batch_target"]
