/* SPDX-License-Identifier: MIT */
/*
 * tavrin_subr: support routines for the library's functions of a complex
 * argument. Valid C (C99 and later) and C++ (C++17 and later); the symbols have
 * C linkage in both.
 *
 * _redupi(x)     x minus the multiple of pi nearest to it (halves away from
 *                zero), the multiple held in a saturating 32-bit integer.
 *                Reduced for |x| < (2^31 - 0.5)*pi; beyond that the multiple
 *                saturates and the result is not reduced. For |x| <= 2^26*pi
 *                within 1 ulp of x - k*pi where |x - k*pi| >= 2^-30, and
 *                within ulp/2 + 5.8e-26 nearer a multiple of pi (up to 8e6
 *                ulp at the doubles nearest multiples of pi); beyond 2^26*pi
 *                within 4.8e-7 absolute.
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
