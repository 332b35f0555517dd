// SPDX-License-Identifier: MIT
// The math-library layer that _cchsh calls: the library's exponential,
// hyperbolic cosine and hyperbolic sine of a double, under C-linkage symbols.
// mathlib.cpp supplies them over the C library; a host math library may link
// its own in their place (configure with -DTAVRIN_SUBR_MATHLIB=OFF).
//
// What _cchsh relies on: _exp gives +inf when e^x overflows (so never for
// x <= 709) and for +inf, +0 when it underflows and for -inf, NaN for NaN;
// _cosh and _sinh are called only with |x| <= 0.5.
#ifndef TAVRIN_SUBR_MATHLIB_H
#define TAVRIN_SUBR_MATHLIB_H

#ifdef __cplusplus
extern "C" {
#endif

double _exp(double x);
double _cosh(double x);
double _sinh(double x);

#ifdef __cplusplus
}
#endif

#endif  // TAVRIN_SUBR_MATHLIB_H
