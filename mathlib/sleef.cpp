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
//
// Flags: beyond some magnitude SLEEF raises flags its results do not call
// for: invalid for the finite sine and cosine from |x| = 3.4e9 (2^31 is below
// the first found, scanning 1000 points a binade), invalid beside the
// overflow of cosh and sinh from 710.2, overflow for e^x below -1421 (and
// invalid above 1420). There the caller's flags are held across the call,
// and those the result calls for raised instead: invalid for a NaN from a
// number, overflow for an infinity from a finite x, underflow for a result
// below the normals, inexact.
//
// Rounding modes: SLEEF's functions assume round to nearest, and in the
// directed modes are wrong by up to 1.6e10 ulp. Each call runs in round to
// nearest, the caller's mode restored after: the layer's results are those
// of round to nearest whatever the mode.

#include <sleef.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <initializer_list>

#include "fp_rules.h"
#include "mathlib.h"

namespace {

// The magnitudes up to which SLEEF's flags are its results' own:
// 0x41E0000000000000 = 2^31, 0x4086280000000000 = 709.0,
// 0x4090000000000000 = 1024.0.
constexpr double kCircularClean = 0x1p31;
constexpr double kHyperbolicClean = 709.0;
constexpr double kExpClean = 1024.0;

// f(x), one or two results, in round to nearest, with the flags held where
// |x| > clean.
template <class F>
void with_own_flags(double x, double clean, double *r1, double *r2, F f) {
  const tavrin::RoundToNearest nearest;
  if (!std::isgreater(std::fabs(x), clean)) {
    f(r1, r2);
    return;
  }
  fexcept_t caller;
  std::fegetexceptflag(&caller, FE_ALL_EXCEPT);
  f(r1, r2);
  std::fesetexceptflag(&caller, FE_ALL_EXCEPT);
  int raise = FE_INEXACT;
  for (const double r : {*r1, *r2}) {
    if (std::isnan(r) && !std::isnan(x)) raise |= FE_INVALID;
    if (std::isinf(r) && std::isfinite(x)) raise |= FE_OVERFLOW;
    if (std::isless(std::fabs(r), DBL_MIN)) raise |= FE_UNDERFLOW;
  }
  if (std::isnan(x) || std::isinf(x)) raise &= FE_INVALID;
  std::feraiseexcept(raise);
}

double sleef_exp(double x);
double sleef_cosh(double x);
double sleef_sinh(double x);
double sleef_sin(double x);
double sleef_cos(double x);
void sleef_sincos(double x, double *sin_out, double *cos_out);

// One result through with_own_flags.
template <double (*f)(double)>
double held(double x, double clean) {
  double r, unused = 1.0;
  with_own_flags(x, clean, &r, &unused, [x](double *r1, double *) { *r1 = f(x); });
  return r;
}

}  // namespace

extern "C" double _exp(double x) { return held<sleef_exp>(x, kExpClean); }
extern "C" double _cosh(double x) { return held<sleef_cosh>(x, kHyperbolicClean); }
extern "C" double _sinh(double x) { return held<sleef_sinh>(x, kHyperbolicClean); }
extern "C" double _sin(double x) { return held<sleef_sin>(x, kCircularClean); }
extern "C" double _cos(double x) { return held<sleef_cos>(x, kCircularClean); }
extern "C" void _sincos(double x, double *sin_out, double *cos_out) {
  with_own_flags(x, kCircularClean, sin_out, cos_out,
                 [x](double *s, double *c) { sleef_sincos(x, s, c); });
}
// The modulus is the C library's hypot: the layer's own choice of one
// rounding error, independent of SLEEF's.
extern "C" double _hypot(double x, double y) { return std::hypot(x, y); }
// The arctangents are the C library's: SLEEF's are not part of this layer.
extern "C" double _atan(double x) { return std::atan(x); }
extern "C" double _atan2(double y, double x) { return std::atan2(y, x); }
// The logarithms are the C library's too.
extern "C" double _log(double x) { return std::log(x); }
extern "C" double _log1p(double x) { return std::log1p(x); }

#if defined(__x86_64__) || defined(_M_X64)
#include <emmintrin.h>

// x in the low lane, 0 in the high one (no exception from the unused lane).
namespace {
double sleef_exp(double x) { return _mm_cvtsd_f64(Sleef_cinz_expd2_u10sse2(_mm_set_sd(x))); }
double sleef_cosh(double x) { return _mm_cvtsd_f64(Sleef_cinz_coshd2_u10sse2(_mm_set_sd(x))); }
double sleef_sinh(double x) { return _mm_cvtsd_f64(Sleef_cinz_sinhd2_u10sse2(_mm_set_sd(x))); }
double sleef_sin(double x) { return _mm_cvtsd_f64(Sleef_cinz_sind2_u10sse2(_mm_set_sd(x))); }
double sleef_cos(double x) { return _mm_cvtsd_f64(Sleef_cinz_cosd2_u10sse2(_mm_set_sd(x))); }
void sleef_sincos(double x, double *sin_out, double *cos_out) {
  const Sleef___m128d_2 sc = Sleef_cinz_sincosd2_u10sse2(_mm_set_sd(x));
  *sin_out = _mm_cvtsd_f64(sc.x);
  *cos_out = _mm_cvtsd_f64(sc.y);
}
}  // namespace
#else
namespace {
double sleef_exp(double x) { return Sleef_cinz_expd1_u10purec(x); }
double sleef_cosh(double x) { return Sleef_cinz_coshd1_u10purec(x); }
double sleef_sinh(double x) { return Sleef_cinz_sinhd1_u10purec(x); }
double sleef_sin(double x) { return Sleef_cinz_sind1_u10purec(x); }
double sleef_cos(double x) { return Sleef_cinz_cosd1_u10purec(x); }
void sleef_sincos(double x, double *sin_out, double *cos_out) {
  const Sleef_double_2 sc = Sleef_cinz_sincosd1_u10purec(x);
  *sin_out = sc.x;
  *cos_out = sc.y;
}
}  // namespace
#endif
