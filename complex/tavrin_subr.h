/* SPDX-License-Identifier: MIT */
/*
 * tavrin_subr: support routines for the library's functions of a complex
 * argument. Valid C (C99 and later) and C++ (C++17 and later); the symbols have
 * C linkage in both.
 *
 * _redupi(x)     x minus the multiple of pi nearest to it (halves away from
 *                zero), the multiple held in a saturating 32-bit integer.
 *                Reduced for |x| < (2^31 - 0.5)*pi; beyond that the multiple
 *                saturates and the result is not reduced.
 * _ctans(z)      for z = a + ib, the power series of cosh 2|b| - cos x with
 *                x = _redupi(2|a|). When an odd multiple of pi was removed it
 *                is cos 2a + cosh 2b, the denominator of tan z, accurate where
 *                that sum cancels (near the poles of tan).
 * _cchsh(x,c,s)  stores cosh x through c and sinh x through s; |x| <= 0.5 asks
 *                _cosh and _sinh, larger |x| (and NaN) builds both from one
 *                _exp. Both pointers must be valid.
 *
 * No routine reports errors, reads or changes the floating-point environment,
 * or keeps state; all are safe to call from any number of threads.
 *
 * The results assume round-to-nearest and gradual underflow. In another
 * rounding mode the last bits change and the _ctans loop still ends. Under
 * flush-to-zero or denormals-are-zero _cchsh is unchanged; _redupi of a
 * subnormal gives +-0; _ctans sums zeros where a part, or X = x*x or
 * Y = y*y, would be subnormal (x or y below about 1.5e-154).
 */
#ifndef TAVRIN_SUBR_H
#define TAVRIN_SUBR_H

#ifdef __cplusplus
#include <complex>
extern "C" {
#endif

double _redupi(double x);

/* The complex argument is passed by value as two doubles, real part first;
 * double _Complex and std::complex<double> are passed alike. */
#ifdef __cplusplus
double _ctans(std::complex<double> z);
#else
double _ctans(double _Complex z);
#endif

void _cchsh(double x, double *cosh_out, double *sinh_out);

#ifdef __cplusplus
}
#endif

#endif /* TAVRIN_SUBR_H */
