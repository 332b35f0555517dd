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
 * _redupi_n(n, x, r), _ctans_n(n, z, d), _cchsh_n(n, x, c, s)
 *                the same over arrays of n elements: element i of each output
 *                has the bits of the scalar routine on element i. An output
 *                may be the input array itself (r == x, c == x or s == x);
 *                any other overlap is undefined. No alignment is needed;
 *                n = 0 touches nothing, and the pointers may then be null.
 *
 * No routine reports errors, reads or changes the floating-point environment,
 * or keeps state; all are safe to call from any number of threads.
 */
#ifndef TAVRIN_SUBR_H
#define TAVRIN_SUBR_H

#ifdef __cplusplus
#include <complex>
#include <cstddef>
extern "C" {
#else
#include <stddef.h>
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

/* Batch forms: r[i] = _redupi(x[i]); d[i] = _ctans(z[i]); _cchsh(x[i], c + i,
 * s + i), for i < n. On SIMD where the build has it, with the instruction set
 * chosen for the running CPU at the first call. */
void _redupi_n(size_t n, const double *x, double *r);
#ifdef __cplusplus
void _ctans_n(size_t n, const std::complex<double> *z, double *d);
#else
void _ctans_n(size_t n, const double _Complex *z, double *d);
#endif
void _cchsh_n(size_t n, const double *x, double *cosh_out, double *sinh_out);

#ifdef __cplusplus
}
#endif

#endif /* TAVRIN_SUBR_H */
