// SPDX-License-Identifier: MIT
// Support routines for the functions of a complex argument: reduction modulo
// pi, the tangent-denominator series and the hyperbolic cosine and sine pair.
//
// The operation order of each routine is in steps.h, shared with the batch
// entry points.

#include "tavrin_subr.h"

#include <cmath>
#include <complex>

#include "fp_rules.h"
#include "mathlib.h"
#include "steps.h"

#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define TAVRIN_LIKELY(condition) (condition)
#endif

namespace {

using tavrin::ScalarLanes;
using namespace tavrin::scalar;

}  // namespace

// _redupi: x - k*pi for the integer k nearest x/pi.
// Method: k from one division by the double nearest pi, rounded half away
//   from zero and saturated to 32 bits; k*pi removed in three parts.
// Special cases: +-0 -> +-0; +-inf -> +-inf; NaN -> NaN; |x| beyond about
//   6.7e9 saturates k and returns x - k*pi unreduced.
// Accuracy, against x - k*pi for its own multiple k: for |x| <= 2^26*pi, where
//   t*P1, t*P2, x - t*P1 and (below 1) r - t*P2 are exact, the error is at
//   most ulp(r)/2 + 5.8e-26 (ulp(r) + 5.8e-26 for |r| >= 1): half an ulp of
//   t*P3 (< 2^-84), |t| * 8.7e-35 from the split, and the result's rounding.
//   That is 1 ulp where |x - k*pi| >= 2^-30; nearer a multiple of pi only the
//   absolute bound holds (8.0e6 ulp, 3.1e-27, at the double nearest
//   9206271*pi). Beyond 2^26*pi t*P1 rounds: up to 2^-21 = 4.8e-7 absolute.
extern "C" double _redupi(double x) { return reduce_pi<ScalarLanes>(x); }

// _ctans: the sum of cosh y - cos x = sum_{m>=1} (Y^m - (-X)^m) / (2m)!,
//   y = 2|b|, x = _redupi(2|a|), X = x*x, Y = y*y.
// Method: two terms per pass, powers multiplied up before the division by a
//   running factorial. The loop stops when the pass's second term, measured
//   as (Y^2k + X^2k)/(4k)! so that it does not cancel when X is close to Y,
//   is at most 1.1e-16 of the sum (or the quotient is NaN). The factorial
//   overflows in pass 43, which ends the loop then at the latest.
// Special cases: NaN part -> NaN; infinite b with finite a -> +inf; infinite
//   a -> NaN; +inf once Y^m overflows (|b| from 38.517072872735426); a
//   saturated reduction (|a| above about 3.37e9) leaves x unreduced.
// Accuracy (measured): within 4.4 ulp of cosh 2b - cos x for a, b in [0, 1],
//   2.3 ulp along X = Y, 2 ulp near the poles of tan, 38 ulp for b up to 38.
//   The reduction's error comes on top through X: at a pole of tan, where the
//   sum is about X/2, twice _redupi's relative error (up to 1.8e-9 for
//   |a| <= 2^25*pi); beyond 2^25*pi cos x moves by up to 4.8e-7*|sin x|.
extern "C" double _ctans(std::complex<double> z) {
  double xx, yy;
  series_squares<ScalarLanes>(z.real(), z.imag(), xx, yy);
  double px = 1.0;
  double py = 1.0;
  double f = 1.0;
  double n = 0.0;
  double d = 0.0;
  ScalarLanes::V rel;
  do {
    rel = series_pass<ScalarLanes>(n, f, px, py, d, xx, yy);
  } while (series_goes_on<ScalarLanes>(rel));  // false for NaN
  return d;
}

namespace {

// sinh then cosh from e = _exp(x), stored in that order.
inline void store_from_exp(double e, double *cosh_out, double *sinh_out) {
  double c, s;
  pair_from_exp<ScalarLanes>(e, c, s);
  *sinh_out = s;
  *cosh_out = c;
}

// x > 709: where _exp(x) overflows for a finite x (about 709.78 to
// 710.4758600739439) both values are e^x/2, from h = _exp(x/2).
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline, cold))
#endif
void cchsh_large(double x, double *cosh_out, double *sinh_out) {
  const double e = _exp(x);
  if (tavrin::exp_overflowed(x, e)) {
    const double half_ex = half_exp_from_half<ScalarLanes>(_exp(0.5 * x));
    *sinh_out = half_ex;
    *cosh_out = half_ex;
    return;
  }
  store_from_exp(e, cosh_out, sinh_out);
}

// x < -708: where _exp(x) is below the smallest normal double, 2^-1022, both
// values are +-e^-x/2, from h = _exp(x/2), a normal double. The results do not
// change under flush-to-zero and stay finite down to -710.4758600739439.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline, cold))
#endif
void cchsh_below_normal(double x, double *cosh_out, double *sinh_out) {
  const double e = _exp(x);
  if (tavrin::exp_below_normal(e)) {
    const double ei = half_exp_neg_from_half<ScalarLanes>(_exp(0.5 * x));
    *sinh_out = -ei;
    *cosh_out = ei;
    return;
  }
  store_from_exp(e, cosh_out, sinh_out);
}

}  // namespace

// _cchsh: cosh x and sinh x of one argument in one call.
// Method: for |x| <= 0.5, where e^x - e^-x would cancel, _cosh(x) and
//   _sinh(x); otherwise e = _exp(x), ei = 0.5/e, e = 0.5*e, then
//   sinh = e - ei and cosh = e + ei. Where _exp(x) overflows for a finite x
//   (x in about (709.78, 710.48]) both are e^x/2 = (0.5*h)*h with
//   h = _exp(x/2), finite up to 710.4758600739439. Where _exp(x) is below
//   2^-1022 (x below about -708.40) both are +-e^-x/2 = +-(0.5/h)/h.
// Special cases: -0 reaches _cosh and _sinh unchanged; NaN -> NaN, NaN;
//   +inf -> +inf, +inf; -inf and x below -710.4758600739439 -> +inf, -inf;
//   x above 710.4758600739439 -> +inf, +inf.
// Accuracy: within 2.3 ulp for |x| <= 708 and 1.9 ulp across the overflow
//   band, 2.9 ulp across the band where e^x is subnormal (measured with
//   glibc's exp/cosh/sinh); with SLEEF's layer 2.5, 2.5 and 3.6 ulp.
// Order of stores: cosine then sine on the first path, sine then cosine on
// the second; each output is written once.
extern "C" void _cchsh(double x, double *cosh_out, double *sinh_out) {
  // The first path is laid out straight through: the other way round it
  // measured 10% above its bare cost, while the second path costs the same
  // either way. The comparisons are the quiet ones: x may be NaN.
  if (TAVRIN_LIKELY(std::islessequal(std::fabs(x), tavrin::kCchshDirect))) {
    *cosh_out = _cosh(x);
    *sinh_out = _sinh(x);
    return;
  }
  if (std::isgreater(x, tavrin::kExpCannotOverflow)) {
    cchsh_large(x, cosh_out, sinh_out);
    return;
  }
  if (std::isless(x, tavrin::kExpStaysNormal)) {
    cchsh_below_normal(x, cosh_out, sinh_out);
    return;
  }
  store_from_exp(_exp(x), cosh_out, sinh_out);  // NaN takes this path too
}
