// SPDX-License-Identifier: MIT
// Support routines for the functions of a complex argument: reduction modulo
// pi, the tangent-denominator series and the hyperbolic cosine and sine pair.
//
// Every result is defined by the order of its IEEE double operations, each
// rounded to nearest on its own. The build compiles this file with contraction
// off; the checks below refuse the settings that would change the bits.

#include "tavrin_subr.h"

#include <cmath>
#include <complex>
#include <cstdint>

#include "mathlib.h"

#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "tavrin_subr must not be compiled with fast-math: its results depend on IEEE semantics"
#endif
#if defined(__ASSOCIATIVE_MATH__) || defined(__RECIPROCAL_MATH__) || defined(__NO_SIGNED_ZEROS__)
#error "tavrin_subr must not be compiled with value-changing floating-point optimisations"
#endif
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "tavrin_subr needs each double operation rounded to double (FLT_EVAL_METHOD 0)"
#endif
// Backstop for builds outside the project's own (this file compiled with the
// host's flags): never fuse a product into the addition that follows it. GCC
// at -Os fuses x - t*P1 on targets with an FMA instruction otherwise; its
// setting here matches the build's -ffp-contract=off, so inlining of the
// header functions used is unaffected.
#ifdef __clang__
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC optimize("fp-contract=off")
#endif

#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_LIKELY(condition) __builtin_expect(!!(condition), 1)
#else
#define TAVRIN_LIKELY(condition) (condition)
#endif

namespace {

// Bit-exact constants, each checked against its bit pattern at compile time.
#if defined(__GNUC__) || defined(__clang__)
#define TAVRIN_BITS_ARE(value, bits) \
  static_assert(__builtin_bit_cast(std::uint64_t, value) == (bits), #value)
#else
#define TAVRIN_BITS_ARE(value, bits) static_assert(sizeof(value) == 8, #value)
#endif

// The double nearest pi, 0x400921FB54442D18 = 3.141592653589793. Divisor for
// the quotient only.
constexpr double kPi = 0x1.921fb54442d18p+1;
TAVRIN_BITS_ARE(kPi, 0x400921FB54442D18u);

// pi split in three: P1 + P2 + P3 differs from pi by 8.7e-35. P1 has 27
// significant bits, so t*P1 is exact for |t| < 2^26; P2 has 25, so t*P2 is
// exact for |t| < 2^28.
// P1 = 0x400921FB54000000 = 3.1415926516056060791015625
constexpr double kPiHigh = 0x1.921fb54p+1;
TAVRIN_BITS_ARE(kPiHigh, 0x400921FB54000000u);
// P2 = 0x3E210B4610000000 = 1.98418714791870343105983920395374298095703125e-9
constexpr double kPiMid = 0x1.10b461p-29;
TAVRIN_BITS_ARE(kPiMid, 0x3E210B4610000000u);
// P3 = 0x3C6A62633145C06E = 1.1442377452219664e-17
constexpr double kPiLow = 0x1.a62633145c06ep-57;
TAVRIN_BITS_ARE(kPiLow, 0x3C6A62633145C06Eu);

// Relative size of the last term at which the series stops,
// 0x3C9FB49140A1644F = 1.1e-16 (just under one half ulp, 2^-53 = 1.11e-16).
constexpr double kSeriesStop = 0x1.fb49140a1644fp-54;
TAVRIN_BITS_ARE(kSeriesStop, 0x3C9FB49140A1644Fu);

// q truncated toward zero into a 32-bit integer, saturating: q >= 2^31 - 1
// gives INT32_MAX, q below -2^31 and NaN give INT32_MIN. Only in-range values
// reach the conversion, so it is defined for every double.
inline std::int32_t truncate_saturating(double q) {
  if (q >= 2147483647.0) return INT32_MAX;
  if (q >= -2147483648.0) return static_cast<std::int32_t>(q);
  return INT32_MIN;
}

// x minus the nearest multiple of pi; the body of _redupi, inlined in _ctans.
inline double reduce_pi(double x) {
  double q = x / kPi;
  // Rounds to nearest, halves away from zero, through a rounded addition:
  // 0.5 - 2^-54 + 0.5 rounds to 1.0. NaN takes the subtraction.
  if (q >= 0.0) {
    q = q + 0.5;
  } else {
    q = q - 0.5;
  }
  const double t = static_cast<double>(truncate_saturating(q));
  double r = x - t * kPiHigh;
  r = r - t * kPiMid;
  r = r - t * kPiLow;
  return r;
}

}  // namespace

// _redupi: x - k*pi for the integer k nearest x/pi.
// Method: k from one division by the double nearest pi, rounded half away
//   from zero and saturated to 32 bits; k*pi removed in three parts.
// Special cases: +-0 -> +-0; +-inf -> +-inf; NaN -> NaN; |x| beyond about
//   6.7e9 saturates k and returns x - k*pi unreduced.
// Accuracy: within 1 ulp of x - k*pi (k its own multiple) for |x| <= 2^26*pi,
//   where t*P1 is exact; beyond that t*P1 rounds and the error grows.
extern "C" double _redupi(double x) { return reduce_pi(x); }

// _ctans: the sum of cosh y - cos x = sum_{m>=1} (Y^m - (-X)^m) / (2m)!,
//   y = 2|b|, x = _redupi(2|a|), X = x*x, Y = y*y.
// Method: two terms per pass, powers multiplied up before the division by a
//   running factorial. The loop stops when the pass's second term, measured
//   as (Y^2k + X^2k)/(4k)! so that it does not cancel when X is close to Y,
//   is at most 1.1e-16 of the sum (or the quotient is NaN). The factorial
//   overflows in pass 43, which ends the loop then at the latest.
// Special cases: NaN part -> NaN; infinite b with finite a -> +inf; infinite
//   a -> NaN; +inf once Y^m overflows (|b| above about 38.5); a saturated
//   reduction (|a| above about 3.4e9) gives no meaningful value.
// Accuracy (measured): within 4.4 ulp of cosh 2b - cos x for a, b in [0, 1],
//   2.3 ulp along X = Y, 2 ulp near the poles of tan, 38 ulp for b up to 38.
extern "C" double _ctans(std::complex<double> z) {
  const double a = z.real();
  const double b = z.imag();
  const double x = reduce_pi(std::fabs(a + a));
  const double y = std::fabs(b + b);
  const double xx = x * x;
  const double yy = y * y;
  double px = 1.0;
  double py = 1.0;
  double f = 1.0;
  double n = 0.0;
  double d = 0.0;
  // Two more factors of the factorial, then one more power of X and of Y.
  const auto advance = [&] {
    n = n + 1.0;
    f = f * n;
    n = n + 1.0;
    f = f * n;
    px = px * xx;
    py = py * yy;
  };
  double rel;
  do {
    advance();
    d = d + (py + px) / f;
    advance();
    d = d + (py - px) / f;
    rel = ((py + px) / f) / d;
  } while (std::fabs(rel) > kSeriesStop);  // false for NaN
  return d;
}

namespace {

// Below this e^x cannot overflow (it does from 709.78): such arguments take
// the short path, which never needs x after the exponential.
// 0x4086280000000000 = 709.0
constexpr double kExpCannotOverflow = 709.0;
TAVRIN_BITS_ARE(kExpCannotOverflow, 0x4086280000000000u);

// sinh = e/2 - 0.5/e, then cosh = e/2 + 0.5/e, stored in that order.
inline void store_from_exp(double e, double *cosh_out, double *sinh_out) {
  const double ei = 0.5 / e;
  e = 0.5 * e;
  *sinh_out = e - ei;
  *cosh_out = e + ei;
}

// x > 709: where _exp(x) overflows for a finite x (about 709.78 to
// 710.4758600739439) both values are e^x/2, formed as (0.5*h)*h with
// h = _exp(x/2): 0.5*h is exact and the product rounds once.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline, cold))
#endif
void cchsh_large(double x, double *cosh_out, double *sinh_out) {
  const double e = _exp(x);
  if (e == HUGE_VAL && x < HUGE_VAL) {
    const double h = _exp(0.5 * x);
    const double half_ex = (0.5 * h) * h;
    *sinh_out = half_ex;
    *cosh_out = half_ex;
    return;
  }
  store_from_exp(e, cosh_out, sinh_out);
}

// Above this e^x is a normal double (e^-708 = 3.3e-308 > 2^-1022): only
// smaller arguments can meet a subnormal or zero exponential.
// 0xC086200000000000 = -708.0
constexpr double kExpStaysNormal = -708.0;
TAVRIN_BITS_ARE(kExpStaysNormal, 0xC086200000000000u);

// x < -708: where _exp(x) is below the smallest normal double, 2^-1022 (from
// about x = -708.40, and +0 from -745.13 and for -inf), both values are
// +-e^-x/2, formed as ei = (0.5/h)/h with h = _exp(x/2), a normal double:
// e/2 is then below half an ulp of ei, so ei is what ei + e/2 and -(ei - e/2)
// round to, and no subnormal is computed with. The results do not change under
// flush-to-zero and stay finite down to -710.4758600739439.
#if defined(__GNUC__) || defined(__clang__)
__attribute__((noinline, cold))
#endif
void cchsh_below_normal(double x, double *cosh_out, double *sinh_out) {
  const double e = _exp(x);
  if (e < 0x1p-1022) {
    const double h = _exp(0.5 * x);
    const double ei = (0.5 / h) / h;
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
//   band, 2.8 ulp across the band where e^x is subnormal (measured with
//   glibc's exp/cosh/sinh).
// Order of stores: cosine then sine on the first path, sine then cosine on
// the second; each output is written once.
extern "C" void _cchsh(double x, double *cosh_out, double *sinh_out) {
  // The first path is laid out straight through: the other way round it
  // measured 10% above its bare cost, while the second path costs the same
  // either way.
  if (TAVRIN_LIKELY(std::fabs(x) <= 0.5)) {
    *cosh_out = _cosh(x);
    *sinh_out = _sinh(x);
    return;
  }
  if (x > kExpCannotOverflow) {
    cchsh_large(x, cosh_out, sinh_out);
    return;
  }
  if (x < kExpStaysNormal) {
    cchsh_below_normal(x, cosh_out, sinh_out);
    return;
  }
  store_from_exp(_exp(x), cosh_out, sinh_out);  // NaN takes this path too
}
