// SPDX-License-Identifier: MIT
// The complex functions tan, tanh, cos, cosh, sin, sinh and exp over the
// support routines (_ctans, _cchsh) and the math layer (_exp, _cosh, _sinh,
// _sin, _cos, _sincos). Each function computes at |a| + i|b| (exp at a +
// i|b|) in round to nearest, handles its special values first, in the order
// of the C standard's annex, then takes its main path, and puts the signs
// back. The arithmetic shared with the batch forms is in function_steps.h.
//
// Over the library's own layer with Highway the functions are compiled once
// per target, as the layer's scalar functions are, with the layer's kernels
// inlined: each call goes to the CPU's best target through one indirect
// call, and on x86-64 CPUs with FMA runs the instruction where the baseline
// code would emulate it (the same bits). Over the C library's or SLEEF's
// layer they are compiled once and call its functions.
//
// Accuracy: per component, in ulps of that component, the worst over 10^6
// points in each of twelve sets (near the poles, near far poles, the unit
// square, 1 <= |b| <= 20, 20 <= |b| <= 400, the overflow edge, tiny parts,
// the doubles nearest multiples of pi/2 as a and as 2a, large |a|, tiny b,
// random doubles), measured against MPFR (checked against MPC) by accuracy_report --complex
// over the own layer; see each function.

#include "tavrin_complex.h"

#include <cmath>
#include <complex>

#include "fp_rules.h"
#include "mathlib.h"
#include "nearest_entries.h"
#include "tavrin_subr.h"

#if TAVRIN_SUBR_HAVE_HWY && TAVRIN_SUBR_BATCH_OWN
#define TAVRIN_FN_PER_TARGET 1
#else
#define TAVRIN_FN_PER_TARGET 0
#endif

#ifndef HWY_NAMESPACE
// Read once, before foreach_target.h's loop re-reads this file (the loop's
// passes take the targets' templates).
#if TAVRIN_FN_PER_TARGET
#include "layer_steps.h"  // the layer's scalar kit
#endif
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_FN_COLD __attribute__((noinline, cold))
#define TAVRIN_FN_NOINLINE __attribute__((noinline))
#else
#define TAVRIN_FN_COLD
#define TAVRIN_FN_NOINLINE
#endif
#endif

#if TAVRIN_FN_PER_TARGET

#include "batch_targets.h"  // the targets compiled, as for the batch kernels

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "tavrin_complex.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include "function_steps.h"      // the templates, for the target being compiled
#include "layer_scalar_lanes.h"  // the layer's scalar kit and kernels, likewise

HWY_BEFORE_NAMESPACE();
namespace tavrin_fn {
namespace HWY_NAMESPACE {
namespace {

// The functions' scalar kit with the target's fused operation.
using ScalarKit = tavrin_fused::HWY_NAMESPACE::WithTargetFma<ScalarLanes>;

// The layer's functions: its kernels on one double, for this target.
namespace layer = tavrin_layer::HWY_NAMESPACE;
using LayerKit = layer::TargetScalarLanes;
inline double layer_exp(double x) { return layer::exp<LayerKit>(x); }
inline double layer_sin(double x) { return layer::sin<LayerKit>(x); }
inline double layer_cos(double x) { return layer::cos<LayerKit>(x); }
inline double layer_sinh(double x) { return layer::sinh<LayerKit>(x); }
inline void layer_sincos(double x, double& s, double& c) { layer::sincos<LayerKit>(x, s, c); }
inline void layer_cosh_sinh(double x, double& ch, double& sh) {
  layer::cosh_sinh<LayerKit>(x, ch, sh);
}

#else  // compiled once, over the layer's C functions

#include "function_steps.h"
#if TAVRIN_SUBR_BATCH_OWN
#include "layer_steps.h"  // the own layer's cosh and sinh as one pair
#endif

namespace tavrin_fn {
namespace scalar {
namespace {

using ScalarKit = ScalarLanes;

inline double layer_exp(double x) { return _exp(x); }
inline double layer_sin(double x) { return _sin(x); }
inline double layer_cos(double x) { return _cos(x); }
inline double layer_sinh(double x) { return _sinh(x); }
inline void layer_sincos(double x, double& s, double& c) { _sincos(x, &s, &c); }
// Over the own layer (here without Highway, so that its functions are this
// same baseline code) its pair from one exponential, with the bits of _cosh
// and _sinh.
inline void layer_cosh_sinh(double x, double& ch, double& sh) {
#if TAVRIN_SUBR_BATCH_OWN
  tavrin_layer::scalar::cosh_sinh<tavrin_layer::ScalarLanes>(x, ch, sh);
#else
  ch = _cosh(x);
  sh = _sinh(x);
#endif
}

#endif  // TAVRIN_FN_PER_TARGET

using complex = std::complex<double>;

constexpr double kInf = HUGE_VAL;

// cosh t and sinh t: (1, t) where |t| < 2^-27, where they round so; else
// _cchsh.
inline void hyperbolic_pair(double t, double& ch, double& sh) {
  if (is_linear<ScalarKit>(t)) {
    ch = 1.0;
    sh = t;
    return;
  }
  _cchsh(t, &ch, &sh);
}

// cosh t and sinh t from the layer's own functions: (1, t) where |t| <
// 2^-27, else _cosh and _sinh (over the own layer its pair from one
// exponential, with the same bits). For cosh z and sinh z, whose parts are
// these times a cosine or sine, so that each part carries the layer's error
// (0.56 ulp over the own layer, docs/layer_accuracy.md) rather than _cchsh's (to 2.2 ulp, where e/2
// - 0.5/e cancels).
inline void layer_hyperbolic_pair(double t, double& ch, double& sh) {
  if (is_linear<ScalarKit>(t)) {
    ch = 1.0;
    sh = t;
    return;
  }
  layer_cosh_sinh(t, ch, sh);
}

// sin t and cos t: (t, 1) where |t| < 2^-27, where they round so; else
// _sincos.
inline void circular_pair(double t, double& s, double& c) {
  if (is_linear<ScalarKit>(t)) {
    s = t;
    c = 1.0;
    return;
  }
  layer_sincos(t, s, c);
}

// sin 2a alone, for any finite a.
inline double sin_double_angle(double a) {
  if (std::fabs(a) < kDoubleAngleFinite) {
    const double t = doubled<ScalarKit>(a);
    return is_linear<ScalarKit>(t) ? t : layer_sin(t);
  }
  double s, c, s2a, c2a;
  layer_sincos(a, s, c);
  double_angle<ScalarKit>(s, c, s2a, c2a);
  return s2a;
}

// sin 2a and cos 2a for any finite a.
inline void double_angle_pair(double a, double& s2a, double& c2a) {
  if (std::fabs(a) < kDoubleAngleFinite) {
    circular_pair(doubled<ScalarKit>(a), s2a, c2a);
    return;
  }
  double s, c;
  layer_sincos(a, s, c);
  double_angle<ScalarKit>(s, c, s2a, c2a);
}

// ---- tan -----------------------------------------------------------------

// tan(a + ib) where a or b is not finite; from the annex's table for tanh
// through tan z = -i tanh(iz). b = +-inf: +-0 (the sign of sin 2a; a's sign
// where a is not finite) + i(+-1); a = +-inf with b finite: NaN + i(NaN, or b
// where b is 0), invalid raised by a - a; a NaN: NaN + i(NaN, or b where b is
// 0); b NaN: (NaN, or a where a is 0) + i NaN.
TAVRIN_FN_COLD complex tan_special(double a, double b) {
  if (std::isinf(b)) {
    double re = std::copysign(0.0, a);
    if (std::isfinite(a)) {
      double s2a, c2a;
      double_angle_pair(a, s2a, c2a);
      re = 0.0 * s2a;
    }
    return {re, std::copysign(1.0, b)};
  }
  if (std::isnan(b)) return {a == 0.0 ? a : b, b};
  // a is +-inf or NaN, b finite.
  const double nan = a - a;  // invalid for an infinite a
  return {nan, b == 0.0 ? b : nan};
}

// tan(a + ib) for |b| > 20, where tanh 2b rounds to +-1: 2 sin 2a e^-2|b|
// + i(+-1), sin 2a alone.
complex tan_saturated(double a, double b) {
  const double s2a = sin_double_angle(a);
  const bool twice = tan_exp_twice<ScalarKit>(b);
  const double e = layer_exp(tan_saturated_exp_arg<ScalarKit>(a, b, twice));
  return {tan_saturated_real<ScalarKit>(s2a, e, twice), tan_saturated_imag<ScalarKit>(b)};
}

// cos 2a + cosh 2b where it has cancelled: for |a| <= 2^26 the series, less
// what the reduction x, lo (pole_reduction) and the series' first term round
// away (tan_series_correction), where that reduction is exact enough for the
// series; else 2 (cos^2 a + sinh^2 b), which does not cancel.
TAVRIN_FN_NOINLINE double cancelled_denominator(double a, double b, double s2a) {
  if (std::fabs(a) <= kSeriesReduces) {
    double t, x, lo;
    pole_reduction<ScalarKit>(a, t, x, lo);
    const double correction = tan_series_correction<ScalarKit>(a, b + b, s2a, x, lo);
    const double series = _ctans(complex(a, b));
    if (tan_series_serves<ScalarKit>(a, s2a, series)) return series + correction;
  }
  return tan_far_denominator<ScalarKit>(layer_cos(a), layer_sinh(b));
}

// tan(a + ib) near a pole (tan_pole_near), from the reduction x, lo of 2|a|:
// sin 2a and sinh 2b from their polynomials, the denominator from the series
// less what the reduction and its first term round away. x + lo is exact
// enough there for the series to serve as the denominator. Out of line, so
// that the other paths keep their registers.
TAVRIN_FN_NOINLINE complex tan_pole(double a, double b, double x, double lo) {
  const double tb = doubled<ScalarKit>(b);
  const double s2a = tan_pole_sin2a<ScalarKit>(a, x, lo);
  const double sh = tan_pole_sinh2b<ScalarKit>(tb);
  const double correction = tan_series_correction<ScalarKit>(a, tb, s2a, x, lo);
  const double d = _ctans(complex(a, b)) + correction;
  double re, im;
  tan_from_denominator<ScalarKit>(s2a, sh, d, re, im);
  return {re, im};
}

// tan(a + ib) for finite a and b.
// Method: tan(a + ib) = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b), with
//   sin 2a and cos 2a from _sincos(2a) and the hyperbolic pair from _cchsh(2b).
//   Where the denominator cancels (below 1 with cos 2a < -1/2: near a pole,
//   a = pi/2 + k pi, b = 0) it is _ctans(a + ib), the series of cosh 2b +
//   cos 2a after 2|a| is reduced modulo pi, with the roundings of that
//   reduction and of the series' first term taken back; where the reduction
//   is too coarse for it (|a| > 2^26, or its error, about |sin 2a| |a|
//   2^-109, above 2^-52 of the sum) it is 2 (cos^2 a + sinh^2 b), which does
//   not cancel. The hyperbolic pair is the layer's (layer_hyperbolic_pair).
//   Near a pole (2|a| within 2^-5 of an odd multiple of pi, |2b| <= 2^-5)
//   sin 2a and sinh 2b come from Taylor polynomials, sin 2a from the reduced
//   2|a|, and no layer call is made besides the series.
//   Elsewhere, where |b| <= 2^-28 |cos a| (tan_tiny_b_serves), tan a + i b /
//   cos^2 a from sin a and cos a.
//   For |b| > 20, tan_saturated.
complex tan_finite(double a, double b) {
  if (std::fabs(b) > kTanhSaturated) return tan_saturated(a, b);
  const double tb = doubled<ScalarKit>(b);
  if (std::fabs(tb) <= kPoleNear && std::fabs(a) <= kSeriesReduces) {
    double t, x, lo;
    pole_reduction<ScalarKit>(a, t, x, lo);
    if (tan_pole_near<ScalarKit>(a, t, x, tb)) return tan_pole(a, b, x, lo);
  }
  double re, im;
  if (is_linear<ScalarKit>(tb)) {
    double sa, ca;
    circular_pair(a, sa, ca);
    if (tan_tiny_b_serves<ScalarKit>(b, ca)) {
      tan_tiny_b<ScalarKit>(sa, ca, b, re, im);
      return {re, im};
    }
  }
  double s2a, c2a, ch, sh, d;
  double_angle_pair(a, s2a, c2a);
  hyperbolic_pair(tb, ch, sh);
  d = tan_denominator<ScalarKit>(c2a, ch);
  if (tan_cancels<ScalarKit>(d, c2a)) d = cancelled_denominator(a, b, s2a);
  tan_from_denominator<ScalarKit>(s2a, sh, d, re, im);
  return {re, im};
}

// w, computed at |a| + i|b| (exp at a + i|b|), with the signs of a and b put
// back by the function's parity (odd_parity, even_parity, exp_parity).
template <class Parity>
inline complex signs_back(Parity parity, double a, double b, complex w) {
  double re = w.real(), im = w.imag();
  parity(a, b, re, im);
  return {re, im};
}

// Kept out of line: inlined into tavrin_ctan, GCC 12 stores both parts and
// reloads them as one vector, a failed store forward on every call.
TAVRIN_FN_NOINLINE complex tan_parts(double a, double b) {
  const double aa = std::fabs(a);
  const double ab = std::fabs(b);
  const complex w =
      !std::isfinite(a) || !std::isfinite(b) ? tan_special(aa, ab) : tan_finite(aa, ab);
  return signs_back(odd_parity<ScalarKit>, a, b, w);
}

// ---- e^x times cos y and sin y ---------------------------------------------

// h cos y and h sin y for h = e^x (half = false) or e^x / 2 (half = true),
// x finite and outside [-708, 709]: E 2^k with E = layer_exp(r), each product
// rounded once.
TAVRIN_FN_COLD complex exp_scaled_cis(double x, bool half, double cy, double sy) {
  double k;
  const double e = layer_exp(exp_reduce<ScalarKit>(x, k));
  if (half) k = exp_halved_scale<ScalarKit>(k);
  double re, im;
  exp_scaled_parts<ScalarKit>(e, k, cy, sy, re, im);
  return {re, im};
}

// ---- cosh, sinh ------------------------------------------------------------

// cosh(x + iy) (sinh = false) or sinh(x + iy) (sinh = true), x and y finite
// and x >= 0:
// cosh x cos y + i sinh x sin y, sinh x cos y + i cosh x sin y, the pair from
// the layer (layer_hyperbolic_pair). For |x| > 709 cosh |x| = sinh |x| = e^|x|/2 (e^-2|x| is far
// below an ulp), taken as E 2^k so that a product that is a finite double is that double.
complex hyperbolic_finite(double x, double y, bool sinh) {
  double sy, cy;
  circular_pair(y, sy, cy);
  if (std::fabs(x) <= kExpHigh) {
    double ch, sh, re, im;
    layer_hyperbolic_pair(x, ch, sh);
    if (sinh) {
      times_cis<ScalarKit>(sh, ch, cy, sy, re, im);
    } else {
      times_cis<ScalarKit>(ch, sh, cy, sy, re, im);
    }
    return {re, im};
  }
  return exp_scaled_cis(x, true, cy, sy);
}

// A zero whose sign is the product of the signs of u and v (sign bits, NaNs
// included).
inline double zero_with_signs(double u, double v) {
  return std::copysign(1.0, u) * std::copysign(0.0, v);
}

// cosh(x + iy) where x or y is not finite (annex G.6.2.4; signs the annex
// leaves open as the header says).
TAVRIN_FN_COLD complex cosh_special(double x, double y) {
  if (std::isinf(x)) {
    if (y == 0.0) return {kInf, x > 0.0 ? y : -y};
    if (std::isfinite(y)) {
      double sy, cy;
      circular_pair(y, sy, cy);
      return {kInf * cy, x * sy};
    }
    if (std::isinf(y)) return {kInf, y - y};  // invalid
    return {kInf, y};                         // y NaN
  }
  if (std::isfinite(x)) {      // y is +-inf or NaN
    const double nan = y - y;  // invalid for an infinite y
    if (x == 0.0) return {nan, zero_with_signs(x, y)};
    return {nan, nan};
  }
  // x NaN
  if (y == 0.0) return {x, zero_with_signs(x, y)};
  return {x, x};
}

// sinh(x + iy) where x or y is not finite (annex G.6.2.5).
TAVRIN_FN_COLD complex sinh_special(double x, double y) {
  if (std::isinf(x)) {
    if (y == 0.0) return {x, y};
    if (std::isfinite(y)) {
      double sy, cy;
      circular_pair(y, sy, cy);
      return {x * cy, kInf * sy};
    }
    if (std::isinf(y)) return {x, y - y};  // invalid
    return {x, y};                         // y NaN
  }
  if (std::isfinite(x)) {      // y is +-inf or NaN
    const double nan = y - y;  // invalid for an infinite y
    if (x == 0.0) return {x, nan};
    return {nan, nan};
  }
  // x NaN
  if (y == 0.0) return {x, y};
  return {x, x};
}

// ---- exp ---------------------------------------------------------------------

// exp(x + iy) where x or y is not finite (annex G.6.3.1).
TAVRIN_FN_COLD complex exp_special(double x, double y) {
  if (std::isinf(x)) {
    if (std::isfinite(y)) {
      if (x > 0.0 && y == 0.0) return {kInf, y};
      double sy, cy;
      circular_pair(y, sy, cy);
      const double h = x > 0.0 ? kInf : 0.0;
      return {h * cy, h * sy};
    }
    if (x < 0.0) return {0.0, std::copysign(0.0, y)};
    if (std::isinf(y)) return {kInf, y - y};  // invalid
    return {kInf, y};                         // y NaN
  }
  if (std::isfinite(x)) return {y - y, y - y};  // invalid for an infinite y
  // x NaN
  if (y == 0.0) return {x, y};
  return {x, x};
}

// exp(x + iy) = e^x cos y + i e^x sin y, x and y finite; e^x from _exp(x)
// on [-708, 709], else as E 2^k so that each product rounds once.
complex exp_finite(double x, double y) {
  double sy, cy;
  circular_pair(y, sy, cy);
  if (x >= kExpLow && x <= kExpHigh) {
    const double e = layer_exp(x);
    double re, im;
    times_cis<ScalarKit>(e, e, cy, sy, re, im);
    return {re, im};
  }
  return exp_scaled_cis(x, false, cy, sy);
}

// cosh (sinh = false) or sinh (sinh = true) and exp at x + iy, each out of
// line as tan_parts.
TAVRIN_FN_NOINLINE complex hyperbolic_parts(double x, double y, bool sinh) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  if (!std::isfinite(ax) || !std::isfinite(ay)) {
    return sinh ? signs_back(odd_parity<ScalarKit>, x, y, sinh_special(ax, ay))
                : signs_back(even_parity<ScalarKit>, x, y, cosh_special(ax, ay));
  }
  const complex w = hyperbolic_finite(ax, ay, sinh);
  return sinh ? signs_back(odd_parity<ScalarKit>, x, y, w)
              : signs_back(even_parity<ScalarKit>, x, y, w);
}

TAVRIN_FN_NOINLINE complex exp_parts(double x, double y) {
  const double ay = std::fabs(y);
  const complex w =
      !std::isfinite(x) || !std::isfinite(ay) ? exp_special(x, ay) : exp_finite(x, ay);
  return signs_back(exp_parity<ScalarKit>, x, y, w);
}

// i z and -i w, for the functions taken through the rotations.
inline complex rotated_in(complex z) {
  double re, im;
  times_i<ScalarKit>(z.real(), z.imag(), re, im);
  return {re, im};
}
inline complex rotated_out(complex w) {
  double re, im;
  times_minus_i<ScalarKit>(w.real(), w.imag(), re, im);
  return {re, im};
}

// The seven at z, computed at |a| + i|b| (or rotated) with the signs put back;
// the C entry points below add the rounding mode.
complex CtanOne(complex z) { return tan_parts(z.real(), z.imag()); }

complex CtanhOne(complex z) {
  const complex a = rotated_in(z);
  return rotated_out(tan_parts(a.real(), a.imag()));
}

complex CcoshOne(complex z) { return hyperbolic_parts(z.real(), z.imag(), false); }

complex CcosOne(complex z) {
  const complex x = rotated_in(z);
  return hyperbolic_parts(x.real(), x.imag(), false);
}

complex CsinhOne(complex z) { return hyperbolic_parts(z.real(), z.imag(), true); }

complex CsinOne(complex z) {
  const complex x = rotated_in(z);
  return rotated_out(hyperbolic_parts(x.real(), x.imag(), true));
}

complex CexpOne(complex z) { return exp_parts(z.real(), z.imag()); }

}  // namespace
#if TAVRIN_FN_PER_TARGET
}  // namespace HWY_NAMESPACE
}  // namespace tavrin_fn
HWY_AFTER_NAMESPACE();
#else
}  // namespace scalar
}  // namespace tavrin_fn
#endif

#if !TAVRIN_FN_PER_TARGET || HWY_ONCE
namespace tavrin_fn {

using complex = std::complex<double>;

#if TAVRIN_FN_PER_TARGET
HWY_EXPORT(CtanOne);
HWY_EXPORT(CtanhOne);
HWY_EXPORT(CcoshOne);
HWY_EXPORT(CcosOne);
HWY_EXPORT(CsinhOne);
HWY_EXPORT(CsinOne);
HWY_EXPORT(CexpOne);
#define TAVRIN_FN_ONE(f) HWY_DYNAMIC_DISPATCH(f)
#else
#define TAVRIN_FN_ONE(f) scalar::f
#endif

complex ctan_nearest(complex z) { return TAVRIN_FN_ONE(CtanOne)(z); }
complex ctanh_nearest(complex z) { return TAVRIN_FN_ONE(CtanhOne)(z); }
complex ccosh_nearest(complex z) { return TAVRIN_FN_ONE(CcoshOne)(z); }
complex ccos_nearest(complex z) { return TAVRIN_FN_ONE(CcosOne)(z); }
complex csinh_nearest(complex z) { return TAVRIN_FN_ONE(CsinhOne)(z); }
complex csin_nearest(complex z) { return TAVRIN_FN_ONE(CsinOne)(z); }
complex cexp_nearest(complex z) { return TAVRIN_FN_ONE(CexpOne)(z); }

// Each function computes in round to nearest whatever the caller's mode
// (RoundToNearest): the same bits in every mode.

// tavrin_ctan: tan(a + ib) = (sin 2a + i sinh 2b) / (cos 2a + cosh 2b), the
//   denominator from _ctans near the poles (tan_finite above).
// Special values: annex G.6.2.6 through tan z = -i tanh(iz) (tan_special).
// Accuracy: 4.05 ulp (near the poles), 4.71 at the doubles nearest multiples of
//   pi/2, 3.71 in the unit square, 4.29 for large |a|.
extern "C" complex tavrin_ctan(complex z) {
  const RoundToNearest nearest;
  return ctan_nearest(z);
}

// tavrin_ctanh: tanh z = -i tan(iz): tanh(x + iy) = v - iu for u + iv =
//   tan(-y + ix). Accuracy: as tavrin_ctan, the parts exchanged.
extern "C" complex tavrin_ctanh(complex z) {
  const RoundToNearest nearest;
  return ctanh_nearest(z);
}

// tavrin_ccosh: cosh(x + iy) = cosh x cos y + i sinh x sin y.
// Accuracy: 1.97 ulp (near the poles), 1.96 elsewhere.
extern "C" complex tavrin_ccosh(complex z) {
  const RoundToNearest nearest;
  return ccosh_nearest(z);
}

// tavrin_ccos: cos z = cosh(iz) = cosh(-b + ia). Accuracy: as tavrin_ccosh.
extern "C" complex tavrin_ccos(complex z) {
  const RoundToNearest nearest;
  return ccos_nearest(z);
}

// tavrin_csinh: sinh(x + iy) = sinh x cos y + i cosh x sin y.
// Accuracy: 1.97 ulp (near far poles), 1.96 elsewhere.
extern "C" complex tavrin_csinh(complex z) {
  const RoundToNearest nearest;
  return csinh_nearest(z);
}

// tavrin_csin: sin z = -i sinh(iz): sin(a + ib) = v - iu for u + iv =
//   sinh(-b + ia). Accuracy: as tavrin_csinh.
extern "C" complex tavrin_csin(complex z) {
  const RoundToNearest nearest;
  return csin_nearest(z);
}

// tavrin_cexp: e^(x + iy) = e^x (cos y + i sin y). Accuracy: 1.99 ulp.
extern "C" complex tavrin_cexp(complex z) {
  const RoundToNearest nearest;
  return cexp_nearest(z);
}

// |z| = _hypot(|a|, |b|), in round to nearest as the others: the layer's
// modulus. The own layer's computes in round to nearest itself; the C
// library's and SLEEF's layers forward to hypot, which may depend on the
// mode, and run in round to nearest here. The parts' signs do not reach the
// result.
extern "C" double tavrin_cabs(complex z) {
#if !TAVRIN_SUBR_BATCH_OWN
  const RoundToNearest nearest;
#endif
  return _hypot(std::fabs(z.real()), std::fabs(z.imag()));
}

// tavrin_carg: atan2(Im z, Re z) by the layer (mathlib/layer_atan.h over the
//   own layer). Special values and flags: _atan2's, C17 F.10.1.4.
extern "C" double tavrin_carg(complex z) {
#if !(defined(TAVRIN_SUBR_BATCH_OWN) && TAVRIN_SUBR_BATCH_OWN)
  // The own layer's _atan2 computes in round to nearest itself.
  const RoundToNearest nearest;
#endif
  return _atan2(z.imag(), z.real());
}

}  // namespace tavrin_fn
#endif  // !TAVRIN_FN_PER_TARGET || HWY_ONCE
