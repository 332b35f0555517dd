// SPDX-License-Identifier: MIT
// The math-library layer over the platform's C library: each symbol forwards
// its arguments unchanged to exp, cosh, sinh, sin, cos, hypot, atan, atan2, log or log1p, so its
// accuracy and its special values are the C library's. _sincos is the C library's sincos
// where it has one (glibc: one argument reduction for both), else sin and cos.

#include <math.h>

#include "mathlib.h"

extern "C" double _exp(double x) { return exp(x); }
extern "C" double _cosh(double x) { return cosh(x); }
extern "C" double _sinh(double x) { return sinh(x); }
extern "C" double _sin(double x) { return sin(x); }
extern "C" double _cos(double x) { return cos(x); }
extern "C" double _hypot(double x, double y) { return hypot(x, y); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
#if defined(__GLIBC__)
  sincos(x, sin_out, cos_out);
#else
  *sin_out = sin(x);
  *cos_out = cos(x);
#endif
}
extern "C" double _atan(double x) { return atan(x); }
extern "C" double _atan2(double y, double x) { return atan2(y, x); }
extern "C" double _log(double x) { return log(x); }
extern "C" double _log1p(double x) { return log1p(x); }
