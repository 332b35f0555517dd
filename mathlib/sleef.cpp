// SPDX-License-Identifier: MIT
// The math-library layer over SLEEF's deterministic functions without fused
// multiply-add (the cinz family, 1.0-ulp variants): the same bits on every
// architecture and with every C library. The scalar form
// Sleef_cinz_expd1_u10purec defines them; on x86-64 the layer calls the SSE2
// variant on one lane instead, which gives the same bits in a third less time.
//
// Special values, as _cchsh relies on them: _exp gives +inf from
// 709.7827111495576 up (0x40862E42FE102C84; e^x is below the largest double
// up to 709.78271289338397, so SLEEF overflows early there) and for +inf, +0
// from -745.1332191019412 down and for -inf, NaN for NaN; below
// -708.3964185322641 it returns subnormals. _cosh(+-0) = 1, _sinh(+-0) = +-0.
// _sin, _cos and _sincos take any double (SLEEF reduces the argument by Payne
// and Hanek beyond 1e14); _sincos is SLEEF's own sincos, whose bits need not
// be those of _sin and _cos.

#include <sleef.h>

#include "mathlib.h"

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

// x in the low lane, 0 in the high one (no exception from the unused lane).
extern "C" double _exp(double x) { return _mm_cvtsd_f64(Sleef_cinz_expd2_u10sse2(_mm_set_sd(x))); }
extern "C" double _cosh(double x) {
  return _mm_cvtsd_f64(Sleef_cinz_coshd2_u10sse2(_mm_set_sd(x)));
}
extern "C" double _sinh(double x) {
  return _mm_cvtsd_f64(Sleef_cinz_sinhd2_u10sse2(_mm_set_sd(x)));
}
extern "C" double _sin(double x) { return _mm_cvtsd_f64(Sleef_cinz_sind2_u10sse2(_mm_set_sd(x))); }
extern "C" double _cos(double x) { return _mm_cvtsd_f64(Sleef_cinz_cosd2_u10sse2(_mm_set_sd(x))); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
  const Sleef___m128d_2 sc = Sleef_cinz_sincosd2_u10sse2(_mm_set_sd(x));
  *sin_out = _mm_cvtsd_f64(sc.x);
  *cos_out = _mm_cvtsd_f64(sc.y);
}
#else
extern "C" double _exp(double x) { return Sleef_cinz_expd1_u10purec(x); }
extern "C" double _cosh(double x) { return Sleef_cinz_coshd1_u10purec(x); }
extern "C" double _sinh(double x) { return Sleef_cinz_sinhd1_u10purec(x); }
extern "C" double _sin(double x) { return Sleef_cinz_sind1_u10purec(x); }
extern "C" double _cos(double x) { return Sleef_cinz_cosd1_u10purec(x); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
  const Sleef_double_2 sc = Sleef_cinz_sincosd1_u10purec(x);
  *sin_out = sc.x;
  *cos_out = sc.y;
}
#endif
