// SPDX-License-Identifier: MIT
// The math-library layer: the library's exponential, hyperbolic cosine and
// hyperbolic sine of a double, which _cchsh calls, and its sine and cosine,
// which the complex functions call, under C-linkage symbols.
// mathlib.cpp supplies them over the C library; a host math library may link
// its own in their place (configure with -DTAVRIN_SUBR_MATHLIB=OFF).
//
// What _cchsh relies on: _exp gives +inf when e^x overflows (so never for
// x <= 709) and for +inf, +0 when it underflows and for -inf, NaN for NaN;
// _cosh and _sinh are called only with |x| <= 0.5.
//
// _sin and _cos take any double: +-0 -> +-0 and 1, +-inf and NaN -> NaN.
// _sincos(x, s, c) stores _sin(x) through s and _cos(x) through c, or values
// of the same accuracy (the C library's or SLEEF's own sincos).
//
// _hypot(x, y) is sqrt(x^2 + y^2) without undue overflow or underflow, with
// the special values of C's hypot: +inf where either is +-inf (NaN the other
// too), NaN for another NaN, |x| for y = +-0.
// _atan and _atan2 are the arctangent and the angle of (x, y) in [-pi, pi],
// with C's special values (atan2(+-0, -0) = +-pi, atan2(+-inf, +-inf) =
// +-pi/4 or +-3pi/4, ...), which tavrin_carg relies on.
//
// _log and _log1p are the natural logarithms of x and of 1 + x, with C's
// special values (log(+-0) = -inf, log(x < 0) = NaN, log1p(-1) = -inf,
// log1p(+-0) = +-0, ...) and flags.
#ifndef TAVRIN_SUBR_MATHLIB_H
#define TAVRIN_SUBR_MATHLIB_H

#ifdef __cplusplus
extern "C" {
#endif

double _exp(double x);
double _cosh(double x);
double _sinh(double x);
double _sin(double x);
double _cos(double x);
void _sincos(double x, double *sin_out, double *cos_out);
double _hypot(double x, double y);
double _atan(double x);
double _atan2(double y, double x);
double _log(double x);
double _log1p(double x);

#ifdef __cplusplus
}
#endif

#endif  // TAVRIN_SUBR_MATHLIB_H
