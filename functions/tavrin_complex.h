/* SPDX-License-Identifier: MIT */
/*
 * tavrin_complex: the complex tangent, hyperbolic tangent, cosine, hyperbolic
 * cosine, sine, hyperbolic sine and exponential of a double complex. Valid C
 * (C99 and later) and C++ (C++17 and later); the symbols have C linkage in
 * both, and the complex type is double _Complex in C, std::complex<double> in
 * C++ (passed and returned alike).
 *
 * tavrin_ctan(z)   tan z; accurate at the poles of tan, where the denominator
 *                  cos 2a + cosh 2b cancels (it is summed as a series there).
 * tavrin_ctanh(z)  tanh z = -i tan(iz).
 * tavrin_ccos(z)   cos z = cosh(iz).
 * tavrin_ccosh(z)  cosh z.
 * tavrin_csin(z)   sin z = -i sinh(iz).
 * tavrin_csinh(z)  sinh z.
 * tavrin_cexp(z)   e^z.
 * tavrin_cis(x)    e^(ix) = cos x + i sin x of a real x: the bits of the
 *                  math layer's _sincos(x), the cosine the real part and the
 *                  sine the imaginary part (cis(-x) = conj cis(x) where the
 *                  layer's sine is odd and its cosine even, as the own
 *                  layer's are). cis(+-0) = 1 +- i0; cis(+-inf) = NaN + i NaN
 *                  with invalid; cis(NaN) = NaN + i NaN, raising nothing for
 *                  a quiet NaN.
 * tavrin_cabs(z)   |z| = hypot(re z, im z), a double: the math layer's
 *                  _hypot (over the own layer correctly rounded at every
 *                  one of 9e7 random points; C17 F.10.4.3's special
 *                  values: +inf where a part is infinite, a NaN the other
 *                  too; NaN for another NaN; |x| for x + i0). Even in each
 *                  part: cabs(conj z) = cabs(-z) = cabs(z) bit for bit.
 *                  Overflow only where |z| does, underflow only where |z|
 *                  is below the normals.
 *
 * tavrin_ctan_n(n, z, w) ... tavrin_cexp_n(n, z, w)
 *                  the same over arrays: w[i] has the bits of the scalar
 *                  function on z[i], special values included, for i < n; on
 *                  SIMD where the build has it, with the instruction set
 *                  chosen for the running CPU at the first call. w may be z
 *                  itself; any other overlap is undefined. No alignment is
 *                  needed. For n > 0 both arrays must hold n elements (a
 *                  null pointer is undefined; GCC warns where it sees one or
 *                  a shorter array); n = 0 touches nothing, and the pointers
 *                  may then be null. They raise the flags the scalar functions
 *                  raise over the elements (below).
 * tavrin_cis_n(n, x, w)
 *                  w[i] = tavrin_cis(x[i]) bit for bit for i < n, likewise
 *                  on SIMD; x is an array of n doubles, w of n complex
 *                  numbers. The two arrays must not overlap (w holds twice
 *                  the bytes of x, so there is no in-place form). n = 0
 *                  touches nothing; it raises the flags tavrin_cis raises
 *                  over the elements.
 * tavrin_cabs_n(n, z, r)
 *                  r[i] = tavrin_cabs(z[i]), the same bits and flags, into
 *                  an array of n doubles that must not overlap z.
 *
 * Each result is a fixed sequence of IEEE double operations over the
 * library's math layer (exp, cosh, sinh, sin, cos): with the library's own
 * layer (the default) or SLEEF's, the same bits on every target. Where cosh x, sinh x or e^x
 * overflows but its product with cos y or sin y is a finite double, that double is returned; a
 * result overflows to infinity only where its exact value does.
 *
 * Special values are those of C17 Annex G (G.6.2.4 to G.6.2.6, G.6.3.1, and
 * through the identities above for tan, cos and sin), with ctanh(+0 + i inf)
 * = +0 + i NaN and ctanh(+0 + i NaN) = +0 + i NaN. Where the annex leaves a
 * sign open, the choice below holds and the function's symmetries give the
 * rest: ccosh(+0 + i inf), ccosh(+0 + i NaN) and ccosh(NaN + i0) are NaN + i0;
 * ccosh(+inf + i inf) is +inf + i NaN; csinh(+0 + i inf), csinh(+0 + i NaN)
 * are +0 + i NaN, csinh(+inf + i inf), csinh(+inf + i NaN) +inf + i NaN;
 * cexp(+inf + i inf) and cexp(+inf + i NaN) are +inf + i NaN, cexp(-inf +
 * i inf) and cexp(-inf + i NaN) +0 + i0; ctanh(+inf + i inf) and ctanh(+inf +
 * i NaN) are 1 + i0. (A NaN argument's sign bit counts as its sign here.) A
 * NaN result is a NaN; its sign and payload are unspecified.
 *
 * Symmetry, bit for bit for every argument (a NaN's sign aside): f(conj z)
 * = conj f(z) for all seven; ctan, ctanh, csin and csinh are odd, ccos and
 * ccosh even. (Each is computed at |a| + i|b|, cexp at a + i|b|, and the
 * signs put back.)
 *
 * Rounding modes: the functions and their array forms compute in round to
 * nearest whatever the caller's mode, which is theirs again on return: the
 * results do not depend on the mode (the same bits in every mode).
 *
 * Floating-point flags: "invalid" exactly where a part is NaN from an
 * argument without a NaN (an infinite imaginary part with a finite real
 * part for ccosh, csinh, cexp, ctanh, the parts exchanged for ccos, csin
 * and ctan, and ccosh, csinh, cexp of +inf + i inf); "overflow" exactly
 * where a finite argument gives an infinite part; "divide-by-zero" never;
 * "underflow" where the arithmetic raises it; "inexact", which C leaves
 * unspecified for its library, as the arithmetic raises it. A quiet NaN
 * argument raises nothing. An array form raises invalid, overflow and
 * divide-by-zero exactly as the scalar function does over its elements,
 * underflow only where it does, and keeps the flags raised before the call.
 * Over SLEEF's layer, whose functions raise flags their results do not call
 * for beyond some magnitude, those are held and the results' own raised.
 *
 * tavrin_carg(z)   the argument of z, atan2(Im z, Re z) in [-pi, pi], by the
 *                  layer's _atan2: carg(-1 +- i0) = +-pi on the branch cut
 *                  (the sign of the zero imaginary part chooses), carg(+-0 +
 *                  i0) = +0 or +pi, carg(conj z) = -carg(z) bit for bit, C17
 *                  F.10.1.4's values at the zeros and infinities; a NaN part
 *                  gives NaN (invalid only for a signalling NaN). Over the
 *                  own layer within 0.5024 ulp (tools/atan_report, docs/complex.md),
 *                  the same bits in every rounding mode, underflow only
 *                  where the result is subnormal and inexact, no other flag.
 * tavrin_carg_n(n, z, r)
 *                  the same over an array: r[i] = tavrin_carg(z[i]), a double
 *                  per element, with the conditions of the other array forms.
 * tavrin_csqrt(z)  the principal square root: real part >= 0, imaginary part
 *                  of y's sign, csqrt(-4 +- i0) = +0 +- 2i on the branch cut,
 *                  csqrt(conj z) = conj csqrt(z) bit for bit, C17 G.6.4.2's
 *                  special values; within 1 ulp per part (tools/unary_report,
 *                  docs/complex.md), the same bits in every rounding mode,
 *                  never overflow, underflow only where a part is subnormal
 *                  and inexact, invalid only for a signalling NaN.
 * tavrin_csqrt_n(n, z, w)
 *                  w[i] = tavrin_csqrt(z[i]) bit for bit, with the conditions
 *                  of the other array forms (w may be z).
 * tavrin_clog(z)   the principal logarithm log|z| + i arg z: imaginary part
 *                  in [-pi, pi] of y's sign, clog(-1 +- i0) = +0 +- i pi on
 *                  the branch cut, clog(conj z) = conj clog(z) bit for bit,
 *                  C17 G.6.3.2's special values (clog(+-0 + i0) = -inf with
 *                  divide-by-zero); within 1 ulp per part (tools/unary_report,
 *                  docs/complex.md), the same bits in every rounding mode,
 *                  never overflow, underflow only where a part rounds into
 *                  the subnormals, invalid only for a signalling NaN.
 * tavrin_clog_n(n, z, w)
 *                  w[i] = tavrin_clog(z[i]) bit for bit, with the conditions
 *                  of the other array forms (w may be z).
 * tavrin_catanh(z) the inverse hyperbolic tangent, (1/2) log((1 + z)/(1 - z)):
 *                  imaginary part in [-pi/2, pi/2], the cuts on the real axis
 *                  beyond +-1 taken from the sign of a zero imaginary part
 *                  (catanh(2 +- i0) = 0.549... +- i pi/2), odd and
 *                  catanh(conj z) = conj catanh(z) bit for bit, C17 G.6.2.3's
 *                  special values (catanh(NaN + i inf) = +0 + i pi/2);
 *                  catanh(+-1 +- i0) = +-inf +- i0 with divide-by-zero; the
 *                  same bits in every rounding mode, never overflow,
 *                  underflow only where a part is subnormal, invalid only
 *                  for a signalling NaN; within 1.47 ulp per part
 *                  (tools/unary_report, docs/complex.md).
 * tavrin_catan(z)  the inverse tangent, catan(z) = -i catanh(iz) bit for bit:
 *                  the cuts on the imaginary axis beyond +-i, divide-by-zero
 *                  at +-i.
 * tavrin_catanh_n(n, z, w), tavrin_catan_n(n, z, w)
 *                  w[i] = the scalar function of z[i] bit for bit, with the
 *                  conditions of the other array forms (w may be z).
 * tavrin_cpow(z, w) z^w = exp(w log z) on the principal branch, log z and
 *                  w log z carried in double-double; z^0 = 1 + i0 for every
 *                  z, 0^w = +0 + i0 for Re w > 0, +inf + i0 with
 *                  divide-by-zero for Re w < 0 and Im w = 0; accuracy in
 *                  tavrin_cpow(3) (tools/cpow_report), the same bits in
 *                  every rounding mode.
 * tavrin_cpow_n(n, z, w, out)
 *                  out[i] = tavrin_cpow(z[i], w[i]) bit for bit, with the
 *                  conditions of the other array forms (out may be z or w).
 */
#ifndef TAVRIN_COMPLEX_H
#define TAVRIN_COMPLEX_H

#include "tavrin_subr.h"

#ifdef __cplusplus
#include <complex>
/* std::complex<double> is laid out, passed and returned as double _Complex. */
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {
std::complex<double> tavrin_ctan(std::complex<double> z);
std::complex<double> tavrin_ctanh(std::complex<double> z);
std::complex<double> tavrin_ccos(std::complex<double> z);
std::complex<double> tavrin_ccosh(std::complex<double> z);
std::complex<double> tavrin_csin(std::complex<double> z);
std::complex<double> tavrin_csinh(std::complex<double> z);
std::complex<double> tavrin_cexp(std::complex<double> z);
void tavrin_ctan_n(size_t n, const std::complex<double> *z,
                   std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ctanh_n(size_t n, const std::complex<double> *z,
                    std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ccos_n(size_t n, const std::complex<double> *z,
                   std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ccosh_n(size_t n, const std::complex<double> *z,
                    std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_csin_n(size_t n, const std::complex<double> *z,
                   std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_csinh_n(size_t n, const std::complex<double> *z,
                    std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
void tavrin_cexp_n(size_t n, const std::complex<double> *z,
                   std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_cis(double x);
void tavrin_cis_n(size_t n, const double *x, std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
double tavrin_cabs(std::complex<double> z);
void tavrin_cabs_n(size_t n, const std::complex<double> *z, double *r) TAVRIN_SUBR_ARRAYS;
double tavrin_carg(std::complex<double> z);
void tavrin_carg_n(size_t n, const std::complex<double> *z, double *r) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_csqrt(std::complex<double> z);
void tavrin_csqrt_n(size_t n, const std::complex<double> *z,
                    std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_clog(std::complex<double> z);
void tavrin_clog_n(size_t n, const std::complex<double> *z,
                   std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_catanh(std::complex<double> z);
void tavrin_catanh_n(size_t n, const std::complex<double> *z,
                     std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_catan(std::complex<double> z);
void tavrin_catan_n(size_t n, const std::complex<double> *z,
                    std::complex<double> *w) TAVRIN_SUBR_ARRAYS;
std::complex<double> tavrin_cpow(std::complex<double> z, std::complex<double> w);
void tavrin_cpow_n(size_t n, const std::complex<double> *z, const std::complex<double> *w,
                   std::complex<double> *out) TAVRIN_SUBR_TWO_INPUT_ARRAYS;
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif
#else
double _Complex tavrin_ctan(double _Complex z);
double _Complex tavrin_ctanh(double _Complex z);
double _Complex tavrin_ccos(double _Complex z);
double _Complex tavrin_ccosh(double _Complex z);
double _Complex tavrin_csin(double _Complex z);
double _Complex tavrin_csinh(double _Complex z);
double _Complex tavrin_cexp(double _Complex z);
void tavrin_ctan_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ctanh_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ccos_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_ccosh_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_csin_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_csinh_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
void tavrin_cexp_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_cis(double x);
void tavrin_cis_n(size_t n, const double *x, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double tavrin_cabs(double _Complex z);
void tavrin_cabs_n(size_t n, const double _Complex *z, double *r) TAVRIN_SUBR_ARRAYS;
double tavrin_carg(double _Complex z);
void tavrin_carg_n(size_t n, const double _Complex *z, double *r) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_csqrt(double _Complex z);
void tavrin_csqrt_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_clog(double _Complex z);
void tavrin_clog_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_catanh(double _Complex z);
void tavrin_catanh_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_catan(double _Complex z);
void tavrin_catan_n(size_t n, const double _Complex *z, double _Complex *w) TAVRIN_SUBR_ARRAYS;
double _Complex tavrin_cpow(double _Complex z, double _Complex w);
void tavrin_cpow_n(size_t n, const double _Complex *z, const double _Complex *w,
                   double _Complex *out) TAVRIN_SUBR_TWO_INPUT_ARRAYS;
#endif

#endif /* TAVRIN_COMPLEX_H */
